#include "crossterminaljsapipanel/panel.h"

#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_shadow.h"
#include "crossterminaljsapipanel/panel_skeleton.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "crossterminaljsapipanel/panel_version_adapter.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "labelsync/work_area_label_sync.h"
#include "platform/decorated_name.h"
#include "platform/mouse_hook.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "uikit/draw_helper.h"

#include <QCursor>
#include <QEvent>
#include <QStackedLayout>

namespace {

constexpr auto kShadowThemeClass = "KVelkaCrossTerminalPanel_Shadow";
constexpr auto kIconColorGroup = "KVelkaCrossTerminalPanel";
constexpr auto kBrowserName = "kvelka_crossterminal_widget";
constexpr int kSkeletonPage = 0;
constexpr int kBrowserPage = 1;
/// What the host's Qt build sends when a window's screen or its scale changes.
constexpr int kScreenChangeEvent = 253;

/// Presses of a button, also on a window's frame; the hook passes on every other mouse message too.
bool isButtonDown(quintptr message)
{
    switch (message) {
    case KVelkaMouseHook::LeftButtonDown:
    case KVelkaMouseHook::RightButtonDown:
    case KVelkaMouseHook::MiddleButtonDown:
    case KVelkaMouseHook::ExtraButtonDown:
    case 0xA1:
    case 0xA4:
    case 0xA7:
    case 0xAB:
        return true;
    default:
        return false;
    }
}

KVelkaMainWindow* mainWindowOf(QWidget* widget)
{
    auto* application = KVelkaApplication::instance();
    return application && widget ? application->findRelativeVelkaMainWindow(widget) : nullptr;
}

} // namespace

KVelkaCrossTerminalPanel::KVelkaCrossTerminalPanel(QWidget* parent, bool left)
    : KLiteUiDelayInit<QWidget>(parent)
    , m_browserCreator(new KVelkaBrowserCreator(this))
{
    if (left)
        m_adapter = new LeftCrossPanelVersionAdapter(this, this);
    else if (SoftbusCenterManager::instance()->isNewCrossPanel())
        m_adapter = new CrossPanelVersionAdapterV2(this);
    else
        m_adapter = new CrossPanelVersionAdapterV1(this);
    KDrawHelper::regUISurface(this, QStringLiteral("kvelkaworkarea"));
    setProperty("iconColorGroup", QString::fromLatin1(kIconColorGroup));
    // The web view must go before the browser engine does, which shuts down when the application quits.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KVelkaCrossTerminalPanel::onAboutToQuit);
}

KVelkaCrossTerminalPanel::~KVelkaCrossTerminalPanel() = default;

void KVelkaCrossTerminalPanel::init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setWindowTitle(tr("work with Qor"));
    m_mainLayout = new QStackedLayout(this);
    m_skeleton = new KWebSkeletonLoadWidget(m_adapter, this);
    m_mainLayout->insertWidget(kSkeletonPage, m_skeleton);
    m_mainLayout->setCurrentIndex(kSkeletonPage);
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &KVelkaCrossTerminalPanel::onLoadOutTime);
    connect(m_browserCreator, &KVelkaBrowserCreator::createSucceeded, this,
            &KVelkaCrossTerminalPanel::onCreateSucceeded);
    CreateVelkaBrowserWidget(this, m_browserCreator, QString::fromLatin1(kBrowserName), KxWebViewCefJsApiFlag::Bridge);
    KWorkAreaLabelSync::instance()->getSoftBussDeviceList();
    KWorkAreaLabelSync::instance()->getCloudStorage();
    remoteCfgInit();
    listenDiscoverService();
    const QPointer<CrossPanelVersionAdapter> adapter = m_adapter;
    m_shadow = new KVelkaCrossTerminalPanelShadowWidget(this, QString::fromLatin1(kShadowThemeClass),
                                                        m_adapter ? m_adapter->getMargin() : 0,
                                                        [adapter](KVelkaCrossTerminalPanelShadowWidget* shadow) {
                                                            if (adapter)
                                                                adapter->createTopBackground(shadow);
                                                        });
}

void KVelkaCrossTerminalPanel::showPanel(QWidget* targetWidget, const QRect& btnGeometry)
{
    m_targetWidget = targetWidget;
    m_btnGeometry = btnGeometry;
    if (KVelkaMainWindow* window = mainWindowOf(targetWidget))
        window->installEventFilter(this);
    // Its window flags are set before it first shows: setting them on a shown window would hide it again.
    ensureInited();
    if (m_adapter)
        m_adapter->placePanel(this, targetWidget, btnGeometry);
    show();
}

void KVelkaCrossTerminalPanel::showEvent(QShowEvent* event)
{
    KLiteUiDelayInit<QWidget>::showEvent(event);
    logInfo("%1", KVELKA_DECORATED_NAME);
    KVelkaWorkAreaHelper::installMouseHook();
    if (KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr)
        api->notifyJsRefreshWebContainer();
    else
        m_refreshPending = true;
    KWorkAreaLabelSync::instance()->sendPanelOpenStatus();
    emit sigAboutToShow();
}

void KVelkaCrossTerminalPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    logInfo("%1", KVELKA_DECORATED_NAME);
    KVelkaWorkAreaHelper::uninstallMouseHook();
    if (KVelkaMainWindow* window = mainWindowOf(m_targetWidget))
        window->removeEventFilter(this);
    KWorkAreaLabelSync::instance()->sendPanelCloseStatus();
    emit sigAboutToHide();
}

bool KVelkaCrossTerminalPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (int(event->type())) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case kScreenChangeEvent:
        if (watched->isWidgetType() && watched != this) {
            logInfo("%1 : the main window changed, event %2", KVELKA_DECORATED_NAME, int(event->type()));
            close();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void KVelkaCrossTerminalPanel::onHookeMouseMsg(int /*code*/, quintptr message, qintptr /*data*/)
{
    if (!isButtonDown(message))
        return;
    const QPoint cursor = QCursor::pos();
    // Only a child view that is shown holds the panel open: a hidden one covers nothing that was pressed.
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    QWidget* child = api ? api->getSubWidget() : nullptr;
    if (child && child->isVisible() && child->frameGeometry().contains(cursor))
        return;
    if (!frameGeometry().contains(cursor))
        close();
}

void KVelkaCrossTerminalPanel::onBrowserQueryClose()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    if (isVisible())
        close();
}

void KVelkaCrossTerminalPanel::refreshDevices(const QString& json)
{
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    if (!api) {
        logError("%1 : parameters error, jsApi is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    api->notifyJsRefreshDevices(json);
}

void KVelkaCrossTerminalPanel::refreshTags(const QString& json)
{
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    if (!api) {
        logError("%1 : parameters error, jsApi is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    api->notifyJsRefreshTags(json);
}

void KVelkaCrossTerminalPanel::refreshWorkareaData()
{
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    if (!api) {
        logError("%1 : parameters error, jsApi is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    api->notifyJsRefreshWorkareaData();
}

void KVelkaCrossTerminalPanel::onWorkAreaDataChanged()
{
    if (isVisible())
        refreshWorkareaData();
}

void KVelkaCrossTerminalPanel::updateSize(int height)
{
    if (m_adapter && m_targetWidget)
        m_adapter->modifyHeight(this, m_targetWidget, m_btnGeometry, height);
}

QWidget* KVelkaCrossTerminalPanel::getTargetWidget() const
{
    return m_targetWidget;
}

bool KVelkaCrossTerminalPanel::isLoaded() const
{
    return m_loaded;
}

KVelkaCrossTerminalJsWrapper* KVelkaCrossTerminalPanel::jsWrapper() const
{
    return m_jsWrapper;
}

KVelkaBrowserWidgetBase* KVelkaCrossTerminalPanel::browser() const
{
    return m_browser;
}

CrossPanelVersionAdapter* KVelkaCrossTerminalPanel::adapter() const
{
    return m_adapter;
}

void KVelkaCrossTerminalPanel::onAboutToQuit()
{
    delete m_browser;
}

void KVelkaCrossTerminalPanel::onMainWindowChanged()
{
}

void KVelkaCrossTerminalPanel::onAppActivated(bool /*active*/)
{
}

void KVelkaCrossTerminalPanel::onSkinChange()
{
}
