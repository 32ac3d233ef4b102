#pragma once

#include "uikit/delay_init.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CrossPanelVersionAdapter;
class KVelkaBrowserCreator;
class KVelkaBrowserWidgetBase;
class KVelkaCrossTerminalJsApi;
class KVelkaCrossTerminalJsWrapper;
class KVelkaCrossTerminalPanelShadowWidget;
class KWebSkeletonLoadWidget;
class KxWebViewContainer;
class QStackedLayout;

/// The first-generation cross-device panel: a frameless tool window below the frame's cross-terminal button that
/// shows the cross-device page in a web view. A skeleton of the page stands in front until the page says that it is
/// ready; a page that is not ready in time gives way to the error page. The panel closes on a press outside it, when
/// the anchor's main window moves or changes state, and when the page asks. One per process, made hidden by the
/// panel manager and kept.
class KVelkaCrossTerminalPanel : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    /// `left`: a panel that grows upward beside a button on the left-hand side.
    explicit KVelkaCrossTerminalPanel(QWidget* parent = nullptr, bool left = false);
    ~KVelkaCrossTerminalPanel() override;

    /// Shows the panel at `btnGeometry` (global) of `targetWidget`.
    void showPanel(QWidget* targetWidget, const QRect& btnGeometry);
    /// A message of the add-on's mouse hook: a button press outside the panel and its child view closes it.
    void onHookeMouseMsg(int code, quintptr message, qintptr data);
    void refreshDevices(const QString& json);
    void refreshTags(const QString& json);
    void refreshWorkareaData();
    /// The height that the page asks for.
    void updateSize(int height);
    /// Places `panel`, already sized, below the anchor `btnGeometry` (global) and within its screen; `allowTop` lets a
    /// panel taller than the screen start at the screen's top.
    static void updatePosition(KVelkaCrossTerminalPanel* panel, const QRect& btnGeometry, bool allowTop);

    /// The anchor of the last `showPanel`, or null.
    QWidget* getTargetWidget() const;
    /// The page, not the error page, has said that it is ready, and no reload is under way.
    bool isLoaded() const;
    bool getRemoteAddMobileDeviceEmergencySwitch() const;
    /// The plug-in setting "loadTimeoutMSec" (default 6000), read once per process.
    static int getLoadTimeout();

    /// Reads the remote switch for adding a mobile device, now or once the remote configuration is ready.
    void remoteCfgInit();
    void loadRemoteAddMobileDevice();
    /// Follows the device bus's discovery service for as long as the panel lives.
    void listenDiscoverService();
    void dispatchDiscoverServiceStatus(bool on);

    /// The page's script object, null before the browser asks for it.
    KVelkaCrossTerminalJsWrapper* jsWrapper() const;
    /// Null before the frame has made it and after the application began to quit.
    KVelkaBrowserWidgetBase* browser() const;
    CrossPanelVersionAdapter* adapter() const;

signals:
    void sigAboutToHide();
    void sigAboutToShow();

public slots:
    void onCreatingApi(KxWebViewContainer* container, QObject** api);
    void onCreateSucceeded(KVelkaBrowserWidgetBase* browser);
    void onBrowserQueryClose();
    void onWorkAreaDataChanged();
    void onBrowserLoadFinsihed();
    void onJsApiHandlerInited();
    void onLoadOutTime();
    void onReloadUrl();
    void onMainWindowChanged();
    void onAppActivated(bool active);
    void onSkinChange();
    /// Called by name by the remote configuration once it is ready.
    void onRemoteCfgInited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void init() override;

private:
    /// The page's method object, or null with a line that names `caller`.
    KVelkaCrossTerminalJsApi* jsApiFor(const char* caller) const;
    void onAboutToQuit();

    KVelkaBrowserCreator* m_browserCreator;
    QPointer<KVelkaCrossTerminalJsWrapper> m_jsWrapper;
    QPointer<KVelkaBrowserWidgetBase> m_browser;
    QPointer<QWidget> m_targetWidget;
    QStackedLayout* m_mainLayout = nullptr;
    QTimer m_loadTimer;
    bool m_refreshPending = false;
    bool m_addMobileDeviceEmergencySwitch = false;
    bool m_loaded = false;
    /// The error page is the one loading or shown; it loads once per load of the page.
    bool m_errorPageShown = false;
    bool m_drawsEdge = false;
    KVelkaCrossTerminalPanelShadowWidget* m_shadow = nullptr;
    KWebSkeletonLoadWidget* m_skeleton = nullptr;
    QPointer<CrossPanelVersionAdapter> m_adapter;
    QRect m_btnGeometry;
};
