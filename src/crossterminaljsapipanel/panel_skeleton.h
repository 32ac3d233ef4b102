#pragma once

#include "uikit/delay_init.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class CrossPanelVersionAdapter;

/// The loading placeholder of the first-generation panel: the outline of the page, from the panel's version
/// adapter, with a shimmer that runs across it until the page is ready.
class KWebSkeletonLoadWidget : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    KWebSkeletonLoadWidget(CrossPanelVersionAdapter* adapter, QWidget* parent);
    ~KWebSkeletonLoadWidget() override;

    /// Stops the shimmer for good; the outline stays.
    void stopAnimation();
    bool isAnimating() const;
    const QPainterPath& skeletonPath() const { return m_path; }

public slots:
    void onSkinChanged();

protected:
    void init() override;
    void paintEvent(QPaintEvent* event) override;
    /// The frame has no skin of its own: a change of the palette, light to dark or back, is the skin's change.
    void changeEvent(QEvent* event) override;
    /// Takes the outline from the adapter and starts the shimmer again, unless it was stopped for good.
    void setupSkeletonShape();

private:
    QPointer<CrossPanelVersionAdapter> m_adapter;
    QPainterPath m_path;
    QVariantAnimation m_animation;
    QColor m_skeletonColor;
    QColor m_gradientColor;
    bool m_stopped = false;
};
