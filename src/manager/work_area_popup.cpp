#include "manager/work_area_popup.h"

#include "labelsync/work_area_label_sync.h"
#include "manager/telemetry.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "platform/mouse_hook.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "frame/sync_settings.h"
#include "runtime/config.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"
#include "uikit/web_view_container.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <utility>

namespace {

const int kManagerControl = KVelkaMultiControlBool::registerControlType(QStringLiteral("workAreaPopupManager"));
const int kPageControl = KVelkaMultiControlBool::registerControlType(QStringLiteral("workAreaPopupPage"));
// Before the page sets its own size.
constexpr QSize kPopupSize(1050, 560);
constexpr int kShadowBorderWidth = 10;
constexpr qint64 kMillisecondsPerSecond = 1000;

bool isHookBlocked()
{
    return KVelkaWorkAreaHelper::readPluginRegistryValue(QStringLiteral("isBlockHook")).toBool();
}

} // namespace

KVelkaWorkAreaWidget::KVelkaWorkAreaWidget(KVelkaMainWindow* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    KDrawHelper::regUISurface(this, QStringLiteral("kvelkaworkarea"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new KVelkaWorkAreaBrowser(this);
    layout->addWidget(m_browser);
    resize(KLiteStyle::dpiScaledSize(kPopupSize));
    m_browser->initBrowser();
    connect(m_browser, &KVelkaWorkAreaBrowser::queryClose, this, &KVelkaWorkAreaWidget::onBrowserQueryClose,
            Qt::QueuedConnection);
    connect(m_browser, &KVelkaWorkAreaBrowser::querySetVisible, this, &KVelkaWorkAreaWidget::onBrowserQuerySetVisible,
            Qt::QueuedConnection);
    auto* application = KVelkaApplication::instance();
    if (KVelkaMainWindow* window = application ? application->findRelativeVelkaMainWindow(this) : nullptr)
        window->installEventFilter(this);
    m_visibility.setValue(kPageControl, false);
    new KLiteShadowBorder(this, this, false, kShadowBorderWidth, nullptr);
    if (application)
        connect(application, &KVelkaApplication::currentMainWindowChanged, this,
                &KVelkaWorkAreaWidget::onCurrentMainWindowChanged);
}

KVelkaWorkAreaWidget::~KVelkaWorkAreaWidget()
{
    // A popup that goes with its window while it shows is hidden too late for its own hide event.
    if (std::exchange(m_holdsMouseHook, false))
        KVelkaWorkAreaHelper::uninstallMouseHook();
}

void KVelkaWorkAreaWidget::setVisibilityControl(int control, bool visible, const char* caller)
{
    logInfo(kAddOnLog, "%1%2", caller, visible ? 1 : 0);
    if (m_visibility.setValue(control, visible)) {
        logInfo(kAddOnLog, "%1inner %2", caller, m_visibility.isTrue() ? 1 : 0);
        setVisible(m_visibility.isTrue());
    }
}

void KVelkaWorkAreaWidget::setWorkAreaPopupVisible(bool visible)
{
    setVisibilityControl(kManagerControl, visible, KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaWidget::onBrowserQuerySetVisible(bool visible)
{
    setVisibilityControl(kPageControl, visible, KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaWidget::closeWidget()
{
    logInfo(kAddOnLog, "%1", KVELKA_DECORATED_NAME);
    if (isVisible()) {
        postWorkAreaEvent(WorkAreaEvent::OperationResult, m_browser->isOperationDuring()
                                                              ? QStringLiteral("operation")
                                                              : QStringLiteral("no_operation"));
        if (m_openTimer.isValid()) {
            const qint64 elapsed = m_openTimer.elapsed();
            m_openTimer.invalidate();
            postWorkAreaEvent(WorkAreaEvent::CloseWorkspace, QString::number(elapsed / kMillisecondsPerSecond));
        }
    }
    if (m_visibility.setValue(kManagerControl, false))
        setVisible(m_visibility.isTrue());
    close();
}

void KVelkaWorkAreaWidget::onPullClicked()
{
    if (auto* manager = KVelkaWorkAreaManager::instance())
        if (ISyncSettingsController* settings = manager->getWorkAreaSettings())
            settings->pull();
}

void KVelkaWorkAreaWidget::onPushClicked()
{
    if (auto* manager = KVelkaWorkAreaManager::instance())
        if (ISyncSettingsController* settings = manager->getWorkAreaSettings())
            settings->sync();
}

void KVelkaWorkAreaWidget::onResloveUseMeClicked()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    ISyncSettingsController* settings = manager ? manager->getWorkAreaSettings() : nullptr;
    if (!settings)
        return;
    const KSyncConflictHandleUseMe useMine;
    if (settings->resolveConflict(&useMine) == 0)
        settings->sync();
}

void KVelkaWorkAreaWidget::closeSilently()
{
    m_visibility.setValue(kManagerControl, false);
    close();
}

void KVelkaWorkAreaWidget::beforeShow()
{
    // The page lists the documents of the other devices while it shows: they push their labels until it hides.
    KWorkAreaLabelSync::instance()->sendPanelOpenStatus();
    if (isHookBlocked())
        return;
    setFocusPolicy(Qt::StrongFocus);
    m_browser->resetOperation();
    m_openTimer.start();
    postWorkAreaEvent(WorkAreaEvent::PanelShow);
    const QRect rect = geometry();
    logInfo(kAddOnLog, "%1%2 %3 %4 %5", KVELKA_DECORATED_NAME, rect.x(), rect.y(), rect.width(), rect.height());
    if (!std::exchange(m_holdsMouseHook, true))
        KVelkaWorkAreaHelper::installMouseHook();
}

void KVelkaWorkAreaWidget::refreshPage(const QString& workAreaId)
{
    m_browser->refreshPage(workAreaId);
}

void KVelkaWorkAreaWidget::refreshDeviceTags(const QString& json)
{
    if (m_browser)
        m_browser->refreshDeviceTags(json);
}

void KVelkaWorkAreaWidget::setAnchorRect(const QRect& anchor)
{
    m_browser->setAnchorRect(anchor);
}

void KVelkaWorkAreaWidget::onHookMouseEvent(int /*code*/, quintptr message)
{
    if (!KVelkaMouseHook::isButtonDown(message))
        return;
    if (!frameGeometry().contains(QCursor::pos()))
        QMetaObject::invokeMethod(this, "closeWidget", Qt::QueuedConnection);
}

void KVelkaWorkAreaWidget::onWorkAreaDataChanged(KVelkaWorkArea* area)
{
    if (area && isVisible())
        refreshPage(area->getUid());
}

void KVelkaWorkAreaWidget::onBrowserQueryClose()
{
    if (isVisible())
        closeWidget();
}

void KVelkaWorkAreaWidget::onCurrentMainWindowChanged(KVelkaMainWindow* window)
{
    auto* application = KVelkaApplication::instance();
    if (application && window == application->findRelativeVelkaMainWindow(this))
        return;
    if (isVisible())
        closeWidget();
}

void KVelkaWorkAreaWidget::onThumbnailChanged()
{
    if (isVisible())
        refreshPage({});
}

bool KVelkaWorkAreaWidget::event(QEvent* event)
{
    return QWidget::event(event);
}

bool KVelkaWorkAreaWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        closeWidget();
    return QObject::eventFilter(watched, event);
}

void KVelkaWorkAreaWidget::mousePressEvent(QMouseEvent* event)
{
    if (!frameGeometry().contains(event->globalPos())) {
        closeWidget();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KVelkaWorkAreaWidget::showEvent(QShowEvent* /*event*/)
{
    beforeShow();
    // The keyboard goes to the page at once, so that its keys and Esc work without a click first.
    activateWindow();
    KVelkaBrowserWidgetBase* browser = m_browser->webView();
    if (QWidget* view = browser ? browser->container()->getWebView() : nullptr)
        view->setFocus(Qt::PopupFocusReason);
}

void KVelkaWorkAreaWidget::hideEvent(QHideEvent* /*event*/)
{
    if (plx::tovc::support("VelkaWorkAreaSendPanelCloseStatus"))
        KWorkAreaLabelSync::instance()->sendPanelCloseStatus();
    if (std::exchange(m_holdsMouseHook, false))
        KVelkaWorkAreaHelper::uninstallMouseHook();
    emit aboutToHide();
}
