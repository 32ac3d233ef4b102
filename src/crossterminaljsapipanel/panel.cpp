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
#include "uikit/shadow_border.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr auto kShadowThemeClass = "KVelkaCrossTerminalPanel_Shadow";
constexpr auto kIconColorGroup = "KVelkaCrossTerminalPanel";
constexpr auto kBrowserName = "kvelka_crossterminal_widget";
constexpr int kSkeletonPage = 0;
/// What the host's Qt build sends when a window's screen or its scale changes.
constexpr int kScreenChangeEvent = 253;

using KVelkaWorkAreaHelper::mainWindowOf;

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
    // The shadow window gives the panel its edge; without a compositing manager there is none, so the panel draws
    // a line of its own around the page. A stacked layout keeps no margins, so a box around it does.
    m_drawsEdge = !KLiteShadowBorder::isCompositingManagerRunning();
    auto* frame = new QVBoxLayout(this);
    const int edge = m_drawsEdge ? 1 : 0;
    frame->setContentsMargins(edge, edge, edge, edge);
    m_mainLayout = new QStackedLayout;
    frame->addLayout(m_mainLayout);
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
    KVelkaMainWindow* window = mainWindowOf(targetWidget);
    if (window)
        window->installEventFilter(this);
    // Its window flags are set before it first shows: setting them on a shown window would hide it again.
    ensureInited();
    // The panel has no parent widget, so that it outlives any window; the window system keeps it above the window
    // it was opened from as long as that one is its transient parent.
    if (window && window->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(window->windowHandle());
    }
    if (m_adapter)
        m_adapter->placePanel(this, targetWidget, btnGeometry);
    show();
}

void KVelkaCrossTerminalPanel::paintEvent(QPaintEvent* /*event*/)
{
    // The page is drawn over the panel's ground.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_drawsEdge)
        return;
    // One pixel of the screen at any scale, inside the panel's margin.
    painter.setPen(QPen(palette().color(QPalette::Mid), 0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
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
    if (!KVelkaMouseHook::isButtonDown(message))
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

KVelkaCrossTerminalJsApi* KVelkaCrossTerminalPanel::jsApiFor(const char* caller) const
{
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    if (!api)
        logError("%1 : parameters error, jsApi is nullptr", caller);
    return api;
}

void KVelkaCrossTerminalPanel::refreshDevices(const QString& json)
{
    if (KVelkaCrossTerminalJsApi* api = jsApiFor(KVELKA_DECORATED_NAME))
        api->notifyJsRefreshDevices(json);
}

void KVelkaCrossTerminalPanel::refreshTags(const QString& json)
{
    if (KVelkaCrossTerminalJsApi* api = jsApiFor(KVELKA_DECORATED_NAME))
        api->notifyJsRefreshTags(json);
}

void KVelkaCrossTerminalPanel::refreshWorkareaData()
{
    if (KVelkaCrossTerminalJsApi* api = jsApiFor(KVELKA_DECORATED_NAME))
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
