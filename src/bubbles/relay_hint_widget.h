#pragma once

#include "bubbles/relay_bubble_mgr.h"
#include "uikit/delay_init.h"

#include "uikit/lite_button.h"

#include <QDialog>
#include <QPointer>

/// The hint's title bar, by which the hint is dragged.
class KRelayHintTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit KRelayHintTitleBar(QWidget* parent);

    KLiteButton* closeButton() const { return m_closeButton; }

signals:
    void sigExit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool isOnCloseButton(const QPoint& position) const;

    QPointer<KLiteButton> m_closeButton;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

/// Explains, the first time, how a document of another device is taken over here; acknowledging it takes the
/// chosen document over.
class KVelkaRelayHintWidget : public KLiteUiDelayInit<QDialog>
{
    Q_OBJECT

public:
    explicit KVelkaRelayHintWidget(QWidget* parent);

    void setRelayInfo(const RelayFileInfo& info) { m_relayInfo = info; }
    const RelayFileInfo& relayInfo() const { return m_relayInfo; }

public slots:
    void onCloseWidget();
    void onSkinChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void init() override;

private:
    QColor m_background = QColor(QStringLiteral("#FFFFFF"));
    RelayFileInfo m_relayInfo;
};
