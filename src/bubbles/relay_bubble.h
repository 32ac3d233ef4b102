#pragma once

#include "bubbles/relay_bubble_mgr.h"
#include "uikit/delay_init.h"

#include "uikit/lite_button.h"

#include <QDialog>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>

class KBubbleCloseTimer;
class KBubbleWindowFollower;
class KLiteLabel;
class QPainterPath;
class QVBoxLayout;

/// The list of handed-over documents, on the background of its theme class.
class KDeviceLabelsWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A thin scroll bar with rounded ends for the relay bubble's list.
class KScrollBarStyle : public QProxyStyle
{
public:
    KScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    virtual void loadThemeColors();

    QColor normal;
    QColor hover;
    QColor pressed;
    QColor background = Qt::white;
    int width;
};

/// Holds a list that reached the bubble's greatest height, scrolling it.
class KRelayBubbleScrollContainer : public QWidget
{
    Q_OBJECT

public:
    KRelayBubbleScrollContainer(QWidget* parent, QWidget* labels);
    ~KRelayBubbleScrollContainer() override;

    QScrollArea* scrollArea() const { return m_scrollArea; }

public slots:
    void onSkinChanged();

private:
    QPointer<QScrollArea> m_scrollArea;
    std::unique_ptr<KScrollBarStyle> m_style;
};

/// The bubble at the top right of a main window that lists the documents of the window which other devices took
/// over, by device. A click opens the cross-terminal panel at the document. It closes on its own once the user is
/// back in the window.
class KVelkaRelayBubble : public KLiteUiDelayInit<QDialog>
{
    Q_OBJECT

public:
    explicit KVelkaRelayBubble(QWidget* mainWindow);
    ~KVelkaRelayBubble() override;

    void setWindowUuid(const QString& uuid) { m_windowUuid = uuid; }
    QString windowUuid() const { return m_windowUuid; }
    void updateRelayDeviceInfo(const QList<RelayDeviceInfo>& infos);
    void resetCloseTimer();
    void showBubble();
    void closeBubble();
    void showCrossTerminal(QObject* button);

    QString closeSource() const { return m_closeSource; }
    QWidget* listWidget() const { return m_listWidget; }
    QString detailsText() const;
    QWidget* followedWindow() const;

signals:
    void sigBubbleClose();

public slots:
    void onCloseBtnClick();
    void onCloseTimeout();
    void onGotoCrossTerminalPanel();
    void onMainWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void init() override;

private:
    QPainterPath outline() const;
    void updateBubbleSize();
    void updatePosition();
    QWidget* buildList();
    void sendShowEvent();
    void sendClickEvent(const char* position);
    bool mayClose() const;
    void closeOnTimeout();
    int documentCount() const;

    QString m_closeSource = QStringLiteral("unknown");
    QString m_windowUuid;
    QList<RelayDeviceInfo> m_relayDeviceInfos;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_listWidget;
    QPointer<KLiteButton> m_firstLabelBtn;
    QPointer<KLiteButton> m_closeBtn;
    QPointer<KLiteLabel> m_detailsLabel;
    QPointer<QVBoxLayout> m_mainLayout;
    KBubbleWindowFollower* m_follower;
    KBubbleCloseTimer* m_closeTimer;
    bool m_isBuilt = false;
};
