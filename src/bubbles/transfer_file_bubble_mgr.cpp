/*
 * Turns each received record into a new bubble or a refresh of the one that is still open.
 * handleTransferDocInfo() drops records by age, finds the current main window and its button, and
 * then fills the bubble. The bubble's sigShow and sigClose come back here to start and stop the
 * watch on other processes. The remote configuration is first asked for in isFileBubbleVisible();
 * until it is loaded, the defaults in the members apply.
 */
#include "bubbles/transfer_file_bubble_mgr.h"

#include "bubbles/bubble_notify_proxy.h"
#include "bubbles/remote_record.h"
#include "bubbles/transfer_file_bubble.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "labelsync/transfer_doc_info.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "uikit/lite_style.h"
#include "uikit/remote_config.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include <QCoreApplication>

namespace {

constexpr qint64 kTransferFileRecord = 38488;
constexpr auto kCrossTerminalButton = "CrossTerminalBtn";
const QPoint kAnchorOffset{-290, -3};

// The window must not be null. The result may be, when there is no tab bar or no child of that
// name; the bubble then places itself without an anchor.
QWidget* crossTerminalButton(KVelkaMainWindow* window)
{
    KVelkaTabBar* tabBar = window->tabBar();
    return tabBar ? tabBar->findChild<QWidget*>(kCrossTerminalButton) : nullptr;
}

} // namespace

KVelkaTransferFileBubbleMgr* KVelkaTransferFileBubbleMgr::instance()
{
    static KVelkaTransferFileBubbleMgr manager;
    return &manager;
}

KVelkaTransferFileBubbleMgr::KVelkaTransferFileBubbleMgr() = default;

// This static object is destroyed at process exit, after aboutToQuit has normally released the
// proxy. The QPointer is null by then, and deleting null does nothing.
KVelkaTransferFileBubbleMgr::~KVelkaTransferFileBubbleMgr()
{
    releaseNotifier();
}

bool KVelkaTransferFileBubbleMgr::isFileBubbleVisible()
{
    initRemote();
    return m_isFileBubbleVisible;
}

void KVelkaTransferFileBubbleMgr::initRemote()
{
    // Without a configuration yet, the next question tries again.
    KRemoteConfig* config = KRemoteConfig::getInstance();
    if (m_inited || !config)
        return;
    // Set once a configuration object exists, so that later questions do not ask for the load
    // again.
    m_inited = true;
    loadWhenRemoteConfigReady(*config, this, KVELKA_DECORATED_NAME, [this] { loadRemoteCfgData(); });
}

void KVelkaTransferFileBubbleMgr::onRemoteCfgInited()
{
    logInfo("%1 : remoteconfig notify inited", KVELKA_DECORATED_NAME);
    loadRemoteCfgData();
}

void KVelkaTransferFileBubbleMgr::loadRemoteCfgData()
{
    // Each entry names a field and the member it fills: a switch comes second, a number third,
    // after a nullptr.
    readRemoteRecord(kTransferFileRecord,
                     {{"isFileBubbleVisible", &m_isFileBubbleVisible},
                      {"fileBubbleCloseInterval", nullptr, &m_fileBubbleCloseInterval},
                      {"cloudFileExpireInterval", nullptr, &m_cloudFileExpireInterval},
                      {"localFileExpireInterval", nullptr, &m_localFileExpireInterval}},
                     KVELKA_DECORATED_NAME);
    logInfo("%1 : m_isFileBubbleVisible: %2 m_fileBubbleCloseInterval: %3 m_cloudFileExpireInterval: %4, "
            "m_localFileExpireInterval: %5",
            KVELKA_DECORATED_NAME, int(m_isFileBubbleVisible), m_fileBubbleCloseInterval, m_cloudFileExpireInterval,
            m_localFileExpireInterval);
}

void KVelkaTransferFileBubbleMgr::handleTransferDocInfo(const KTransferDocInfo& info)
{
    logInfo("%1 begin", KVELKA_DECORATED_NAME);
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application) {
        logInfo("%1 velkaApp null", KVELKA_DECORATED_NAME);
        return;
    }
    // Only logged: the negative age stays under the limit, and the title reads "Just now".
    if (info.receiveTime < info.send_time)
        logInfo("%1 receiveTime %2 < sendTime %3", KVELKA_DECORATED_NAME, info.receiveTime, info.send_time);
    const qint64 age = KVelkaTransferFileBubble::ageSeconds(info.receiveTime, info.send_time);
    // A record without a file id has the shorter default limit, 604800 seconds or 7 days, against
    // 30 days for a cloud file. At 8 days, 691200, a local file is dropped and a cloud file is
    // still announced; an age equal to the limit passes.
    const qint64 limit = info.fid.isEmpty() ? m_localFileExpireInterval : m_cloudFileExpireInterval;
    if (age > limit) {
        logInfo("%1 fileid: %2, isFileBubbleVisibleExpire, diff %3", KVELKA_DECORATED_NAME, info.fid, age);
        return;
    }
    KVelkaMainWindow* mainWindow = application->currentMainWindow();
    if (!mainWindow) {
        logInfo("%1 mainWindow null", KVELKA_DECORATED_NAME);
        return;
    }
    if (KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance())
        manager->installResources();
    KVelkaWorkAreaHelper::postGeneralEvent(
        "sendtomydevice_receive_pageshow",
        {{"filenum", QString::number(info.fileCount)}, {"time", QString::number(age)}, {"fileid", info.fid}});

    QWidget* anchor = crossTerminalButton(mainWindow);
    const bool canShow = mainWindow->isVisible() && !mainWindow->isMinimized();
    // A closed bubble only waits for its deletion: the record gets a new one.
    if (!bubble())
        m_bubble = nullptr;
    if (m_bubble) {
        if (m_bubble->parentWidget() != mainWindow) {
            logInfo("%1 updateBubble", KVELKA_DECORATED_NAME);
            // The flags are passed along because setParent() without them resets them, and the
            // bubble would become a child inside the window. Changing the parent also hides the
            // bubble, so show() below is needed even if it was visible.
            m_bubble->setParent(mainWindow, m_bubble->windowFlags());
        }
        m_bubble->setDocInfo(info);
        m_bubble->setAnchorWidget(anchor);
        m_bubble->updateContent();
        m_bubble->setCloseInterval(m_fileBubbleCloseInterval);
        if (canShow) {
            // Restarts the countdown of a visible bubble; for a hidden one, show() does so through
            // showEvent().
            m_bubble->resetCloseTimer();
            m_bubble->updatePosition();
            m_bubble->show();
            logInfo("%1 setParent", KVELKA_DECORATED_NAME);
        } else {
            logInfo("%1 isMinimized", KVELKA_DECORATED_NAME);
        }
        return;
    }
    auto* bubble = new KVelkaTransferFileBubble(mainWindow);
    m_bubble = bubble;
    // Connected before popup(), which emits sigShow while it runs.
    connect(bubble, &KVelkaTransferFileBubble::sigShow, this, &KVelkaTransferFileBubbleMgr::onBubbleShow);
    connect(bubble, &KVelkaTransferFileBubble::sigClose, this, &KVelkaTransferFileBubbleMgr::onBubbleClose);
    bubble->setDocInfo(info);
    bubble->setAnchorOffset(
        {int(KLiteStyle::dpiScaled(kAnchorOffset.x())), int(KLiteStyle::dpiScaled(kAnchorOffset.y()))});
    bubble->setCloseInterval(m_fileBubbleCloseInterval);
    if (canShow) {
        bubble->popup(anchor);
    } else {
        logInfo("%1 isMinimized", KVELKA_DECORATED_NAME);
        // The anchor is kept for the bubble's follower, which calls popup() with it once the main
        // window shows.
        bubble->setAnchorWidget(anchor);
    }
}

KVelkaTransferFileBubble* KVelkaTransferFileBubbleMgr::bubble() const
{
    return m_bubble && !m_bubble->isClosed() ? m_bubble.data() : nullptr;
}

void KVelkaTransferFileBubbleMgr::bubbleVisibleMutex(QWidget* anchor)
{
    KVelkaTransferFileBubble* shown = bubble();
    if (shown && anchor && shown->isVisible() && shown->anchorWidget() == anchor)
        shown->close();
}

// The proxy is made on the first show and kept for later bubbles. After releaseNotifier() a show
// would make another, and the unique connection keeps aboutToQuit from being connected twice.
void KVelkaTransferFileBubbleMgr::onBubbleShow()
{
    if (!m_notifyProxy) {
        m_notifyProxy = new KBubbleNotifyProxy(this);
        connect(m_notifyProxy, &KBubbleNotifyProxy::sigCloseNotify, this,
                &KVelkaTransferFileBubbleMgr::onBubbleCloseNotify);
        // The manager outlives the application; its watch must not.
        if (auto* application = QCoreApplication::instance())
            connect(application, &QCoreApplication::aboutToQuit, this, &KVelkaTransferFileBubbleMgr::releaseNotifier,
                    Qt::UniqueConnection);
    }
    m_notifyProxy->startWatch();
    logInfo("%1 startProcesssNotify", KVELKA_DECORATED_NAME);
}

void KVelkaTransferFileBubbleMgr::onBubbleClose()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    if (!m_notifyProxy)
        return;
    // bubble() already returns null here during a close, since isClosed() is set before the hide,
    // so the closing bubble is taken from sender().
    const auto* bubble = qobject_cast<KVelkaTransferFileBubble*>(sender());
    if (bubble && bubble->closeSource().compare(QLatin1String("activeClose"), Qt::CaseInsensitive) == 0) {
        logInfo("%1 triggerEventHandleNotify", KVELKA_DECORATED_NAME);
        m_notifyProxy->notifyOthers();
    }
    m_notifyProxy->stopWatch();
}

// Another process asked for the close. No active source is set, so onBubbleClose() does not notify
// the others in turn and the processes do not keep answering each other.
void KVelkaTransferFileBubbleMgr::onBubbleCloseNotify()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    if (KVelkaTransferFileBubble* shown = bubble())
        shown->close();
}

void KVelkaTransferFileBubbleMgr::releaseNotifier()
{
    delete m_notifyProxy;
}
