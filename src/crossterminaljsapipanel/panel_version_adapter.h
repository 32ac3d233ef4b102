#pragma once

#include "uikit/lite_widget.h"

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QWidget>

class KVelkaCrossTerminalPanel;

/// What differs between the versions of the first-generation panel's page: its address, the panel's size and
/// placement, how the panel follows the height that the page asks for, the shadow's margin, the decoration behind
/// the page's top and the outline of the loading skeleton. The panel makes one, as its child, and keeps it.
class CrossPanelVersionAdapter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The shadow's margin above and below the panel, unscaled.
    virtual int getMargin() const = 0;
    /// Sizes and places `panel` at the anchor rectangle `btnGeometry` (global) of `targetWidget`.
    virtual void placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry) = 0;
    /// Follows the height that the page asks for.
    virtual void modifyHeight(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry,
                              int height) = 0;
    /// The page below the add-on's resources folder.
    virtual QString getPageUrl() const = 0;
    /// Builds the hidden decoration inside `host`, the shadow window.
    virtual void createTopBackground(QWidget* host) = 0;
    /// The same for every version.
    virtual void setBackgroundVisible(bool visible);
    /// Adds the skeleton's outline to `path`.
    virtual void createSkeletonShape(QPainterPath& path) const = 0;

protected:
    QPointer<QWidget> m_topBackground;
};

/// The classic page.
class CrossPanelVersionAdapterV1 : public CrossPanelVersionAdapter
{
    Q_OBJECT

public:
    using CrossPanelVersionAdapter::CrossPanelVersionAdapter;

    int getMargin() const override;
    void placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry) override;
    void modifyHeight(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry,
                      int height) override;
    QString getPageUrl() const override;
    void createTopBackground(QWidget* host) override;
    void createSkeletonShape(QPainterPath& path) const override;
};

/// The second version of the page, which reports its height.
class CrossPanelVersionAdapterV2 : public CrossPanelVersionAdapter
{
    Q_OBJECT

public:
    using CrossPanelVersionAdapter::CrossPanelVersionAdapter;

    int getMargin() const override;
    void placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry) override;
    void modifyHeight(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry,
                      int height) override;
    QString getPageUrl() const override;
    void createTopBackground(QWidget* host) override;
    void createSkeletonShape(QPainterPath& path) const override;
};

/// A panel beside a button on the left-hand side: it grows upward, its bottom level with the button's.
class LeftCrossPanelVersionAdapter : public CrossPanelVersionAdapterV2
{
    Q_OBJECT

public:
    LeftCrossPanelVersionAdapter(QWidget* panel, QObject* parent);
    ~LeftCrossPanelVersionAdapter() override;

    int getMargin() const override;
    void placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry) override;
    void modifyHeight(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget, const QRect& btnGeometry,
                      int height) override;
    QString getPageUrl() const override;
    void createSkeletonShape(QPainterPath& path) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_panel;
    QPoint m_anchor;
    int m_anchorHeight = 0;
};

/// A version that nothing shows yet.
class CrossPanelVersionAdapterV3 : public QObject
{
    Q_OBJECT
};

/// The decoration of the second version: the theme class that it draws with, followed by "_Specific" under the
/// default light skin.
class KVelkaCrossTerminalPanelBackWidget : public KLiteWidget
{
    Q_OBJECT

public:
    using KLiteWidget::KLiteWidget;

    /// The theme class name that it draws with under the current skin.
    QString themeClass() const;

protected:
    void initStyleOption(QStyleOption* option) const override;
};
