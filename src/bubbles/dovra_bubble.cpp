/*
 * Drives one transfer's bubble from page JSON: handlePageInfo picks a handler by the page's
 * action, the handlers store the page or fill the content widget, and doPageAction shows or closes
 * the window. updatePosition places it, and runs again when the followed window moves or changes
 * state and when the bubble itself is resized. A close through doPageAction emits sig_pageNotify
 * first, while a plain close() emits nothing. The lock is tried for in the constructor and given
 * back in closeEvent or the destructor, so the creator checks isLocked() before it hands over a
 * page.
 */
#include "bubbles/dovra_bubble.h"

#include "bubbles/bubble_common.h"
#include "bubbles/dovra_log.h"
#include "bubbles/dovra_page.h"
#include "bubbles/progress_bubble_content.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "platform/runtime_folder.h"
#include "uikit/lite_style.h"
#include "uikit/toast_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDir>
#include <QLayout>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

// Processes compete for the file of this name; one that used another name would not notice the
// others' bubble.
constexpr auto kLockName = "ZIVEDAREZ_DOVRA_BUBBLE";
constexpr int kScreenInset = 28;
/// The rounding of the window's background.
constexpr int kCornerRadius = 6;
constexpr int kDefaultHeight = 144;
constexpr int kToastOffset = 158;
// The new states that place the bubble again. WindowActive is among them, so merely activating the
// main window does it too.
constexpr Qt::WindowStates kPlacingStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowActive;

KVelkaMainWindow* currentMainWindow()
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    return application ? application->currentMainWindow() : nullptr;
}

} // namespace

using namespace dovra_page;

KVelkaDovraBubble::KVelkaDovraBubble()
    : KLiteWidgetContainerWindow(currentMainWindow(),
                                 Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    m_lockFile = std::make_unique<QLockFile>(lockFilePath());
    // A wait of 0 makes this return at once, so a process that finds the lock taken does not stall
    // its user interface.
    m_locked = m_lockFile->tryLock(0);
    // close() therefore ends in a deferred deletion: whoever keeps a pointer to the bubble needs a
    // QPointer and has to ask isClosed().
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_follower = new KBubbleWindowFollower(
        this, {.moved = [this] { updatePosition(); },
               .shown =
                   [this] {
                       dovraLog(this, "KVelkaDovraBubble::eventFilter", QStringLiteral("mainWindow show"));
                       if (isVisible())
                           updatePosition();
                       else
                           doPageAction(Show);
                   },
               .closing =
                   [this] {
                       // A bubble that is not showing stays as it is when the main window closes,
                       // and sends no notice.
                       if (!isVisible())
                           return;
                       dovraLog(this, "KVelkaDovraBubble::eventFilter", QStringLiteral("mainWindow Close"));
                       doPageAction(Close);
                   },
               .activated =
                   [this] {
                       activateWindow();
                       raise();
                   }});
}

KVelkaDovraBubble::~KVelkaDovraBubble()
{
    // Covers a bubble deleted without being closed. One that never got the lock leaves the other
    // process's lock alone, because m_locked is false.
    releaseLock();
}

QString KVelkaDovraBubble::lockFilePath()
{
    const QString folder = deviceRuntimeFolder();
    // With the folder /run/dev this gives /run/dev/ZIVEDAREZ_DOVRA_BUBBLE.lock; without a runtime
    // folder the same name goes into the temporary folder.
    return QStringLiteral("%1/%2.lock").arg(folder.isEmpty() ? QDir::tempPath() : folder, kLockName);
}

void KVelkaDovraBubble::releaseLock()
{
    if (m_lockFile && m_locked)
        m_lockFile->unlock();
    // Makes a second call do nothing, as when the destructor runs after closeEvent.
    m_locked = false;
}

QWidget* KVelkaDovraBubble::followedWindow() const
{
    return m_follower->window();
}

void KVelkaDovraBubble::ensureDefaultContent()
{
    if (m_content)
        return;
    m_content = new KVelkaProgressBubbleContentWidget(this);
    setContentWidget(m_content);
    setContentsMargins({});
    connect(m_content, &KVelkaProgressBubbleContentWidget::sigClose, this, [this] { doPageAction(Close); });
    connect(m_content, &KVelkaProgressBubbleContentWidget::sigCancel, this, [this] { doPageAction(Cancel); });
}

void KVelkaDovraBubble::init()
{
    // The order matters: the title bar and the body append to one column, so the title bar has to
    // come first, and showPageInfo fills labels that ensureBody creates. The page it reads was
    // stored by handleShowPageInfo before the window was shown.
    ensureDefaultContent();
    m_content->ensureTitleBar();
    m_content->ensureBody();
    showPageInfo();
}

void KVelkaDovraBubble::handlePageInfo(const QJsonObject& pageInfo)
{
    // A page without a numeric action reads as 0 and is ignored.
    switch (action(pageInfo)) {
    case Show:
        return handleShowPageInfo(pageInfo);
    case Close:
        return handleClosePageInfo(pageInfo);
    case Update:
        return handleUpdatePageInfo(pageInfo);
    case Error:
    case Cancel:
        return handleNoticePageInfo(pageInfo, action(pageInfo));
    default:
        return;
    }
}

void KVelkaDovraBubble::handleShowPageInfo(const QJsonObject& pageInfo)
{
    // The stored page starts out empty, with action 0, so the first page passes. After that a
    // repeat of the stored action is dropped, while a Show (1) that follows an Error (4) goes on
    // and turns the notice back into a progress bubble.
    if (action(m_pageInfo) == action(pageInfo)) {
        dovraLog(this, "KVelkaDovraBubble::handleShowPageInfo", QStringLiteral("currPageAction equal pageInfo"));
        return;
    }
    m_sessionId = pageInfo.value(kSessionId).toString();
    m_action = pageInfo.value(kActionName).toString();
    dovraLog(this, "KVelkaDovraBubble::handleShowPageInfo",
             QStringLiteral("sessionId:%1 action:%2").arg(m_sessionId, m_action));
    // Stored before show(), because filling the content reads the page from here.
    m_pageInfo = pageInfo;
    if (isVisible()) {
        dovraLog(this, "KVelkaDovraBubble::handleShowPageInfo", QStringLiteral("page is visible"));
        showPageInfo();
        return;
    }
    followWindow(currentMainWindow());
    doPageAction(Show);
}

void KVelkaDovraBubble::handleClosePageInfo(const QJsonObject&)
{
    dovraLog(this, "KVelkaDovraBubble::handleClosePageInfo");
    if (m_content)
        m_content->sendCloseEvent(QStringLiteral("done"));
    doPageAction(Close);
}

void KVelkaDovraBubble::handleUpdatePageInfo(const QJsonObject& pageInfo)
{
    dovraLog(this, "KVelkaDovraBubble::handleUpdatePageInfo");
    // m_pageInfo keeps its older progress. Filling the content from it again does no harm, since
    // raiseProgress does not lower the bar.
    if (m_content)
        m_content->raiseProgress(pageInfo.value(kProgress).toInt());
}

void KVelkaDovraBubble::handleNoticePageInfo(const QJsonObject& pageInfo, int state)
{
    dovraLog(this,
             state == Error ? "KVelkaDovraBubble::handleErrorPageInfo" : "KVelkaDovraBubble::handleCancelPageInfo");
    // With nothing on screen to change, the notice opens the bubble as its first page would.
    if (!isVisible() || !m_content) {
        dovraLog(this, "KVelkaDovraBubble::handleNoticePageInfo", QStringLiteral("page is hide"));
        handleShowPageInfo(pageInfo);
        return;
    }
    // m_sessionId stays that of the page that opened the bubble, so the closing notice still names
    // that session.
    m_pageInfo = pageInfo;
    m_content->setNoticeState(state);
    m_content->setTexts(pageInfo.value(kTitle).toString(), pageInfo.value(kContent).toString());
    m_content->update();
    // Comes after setNoticeState, whose notice type the event reports.
    m_content->sendShowEvent();
}

void KVelkaDovraBubble::showPageInfo()
{
    if (!m_content)
        return;
    m_content->setTexts(m_pageInfo.value(kTitle).toString(), m_pageInfo.value(kContent).toString());
    m_content->raiseProgress(m_pageInfo.value(kProgress).toInt());
    m_content->setNoticeState(action(m_pageInfo));
    m_content->sendShowEvent();
}

void KVelkaDovraBubble::doPageAction(int pageAction)
{
    dovraLog(this, "KVelkaDovraBubble::doPageAction", QStringLiteral("pageaction:%1").arg(pageAction));
    switch (pageAction) {
    case Show:
        // A window that was hidden without closing takes the window it follows again.
        if (!followedWindow())
            followWindow(m_mainWindow ? m_mainWindow.data() : currentMainWindow());
        // Shown before it is placed, since the position depends on the height of the laid-out
        // rows.
        show();
        updatePosition();
        return;
    case Close:
        return notifyAndClose(Close);
    case Cancel:
        // The toast belongs to the main window, so it outlives the bubble that closes next.
        showCancelToast();
        return notifyAndClose(Cancel);
    default:
        return;
    }
}

void KVelkaDovraBubble::notifyAndClose(int pageAction)
{
    // closeEvent sets m_closed, so a further close request while the deletion is pending sends no
    // second notice.
    if (m_closed)
        return;
    // Closing session "s1" sends page_action 2 and session_id "s1"; a cancel sends 5.
    emit sig_pageNotify(QJsonObject{{kAction, pageAction}, {kSessionId, m_sessionId}});
    close();
}

void KVelkaDovraBubble::showCancelToast()
{
    if (!m_mainWindow)
        return;
    auto* toast = new KLiteToastWidget(m_mainWindow, Qt::Tool);
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setAutoHide(true);
    toast->setDefaultText(tr("Canceled accepting scanned file"));
    toast->setAnchorOffset({0, scaled(kToastOffset)});
    toast->showToast(m_mainWindow, Qt::AlignTop | Qt::AlignHCenter | Qt::AlignVCenter);
}

void KVelkaDovraBubble::updatePosition()
{
    if (!qApp) {
        close();
        return;
    }
    // adjustSize() below can trigger resizeEvent, which calls back into this method unless
    // m_placing is set. The rollback resets the flag on the early returns too.
    const QScopedValueRollback<bool> placing(m_placing, true);
    // The rows may not be laid out yet right after the first show.
    if (layout())
        layout()->activate();
    adjustSize();
    const int height = m_content ? m_content->height() : scaled(kDefaultHeight);
    QRect area;
    if (m_mainWindow) {
        const QDesktopWidget* desktop = QApplication::desktop();
        if (!desktop) {
            close();
            return;
        }
        // The screen that holds the main window, without its taskbar; with no main window the
        // primary screen stands in.
        area = desktop->availableGeometry(m_mainWindow);
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) {
            close();
            return;
        }
        area = screen->availableGeometry();
    }
    // At scale 1, an available area of 1920 by 1040 from the origin has its bottom right at (1919,
    // 1039). A bubble 440 wide and 144 high gets its right edge at 1891, so its left at 1452, and
    // its top at 1011 - 144 = 867.
    QRect frame = geometry();
    const QPoint corner = area.bottomRight();
    frame.moveRight(corner.x() - scaled(kScreenInset));
    frame.moveTop(corner.y() - scaled(kScreenInset));
    move(frame.left(), frame.top() - height);
}

void KVelkaDovraBubble::followWindow(QWidget* window)
{
    m_mainWindow = qobject_cast<KVelkaMainWindow*>(window);
    m_follower->follow(m_mainWindow);
    // A unique connection, because the same window may be followed again after a hide and would
    // otherwise place the bubble twice per change.
    if (m_mainWindow)
        connect(m_mainWindow, &KVelkaMainWindow::mainWindowStateChanged, this,
                &KVelkaDovraBubble::slot_mainWindowStateChanged, Qt::UniqueConnection);
}

void KVelkaDovraBubble::slot_mainWindowStateChanged(Qt::WindowStates, Qt::WindowStates newState)
{
    // Minimizing (WindowMinimized alone) or restoring to a plain inactive window leaves the bubble
    // where it is.
    if (!(newState & kPlacingStates))
        return;
    dovraLog(this, "KVelkaDovraBubble::slot_mainWindowStateChanged", QStringLiteral("info"));
    updatePosition();
}

bool KVelkaDovraBubble::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        dovraLog(this, "KVelkaDovraBubble::event", QStringLiteral("ParentChange"));
        // Losing the parent altogether keeps the window followed so far.
        if (QWidget* parent = parentWidget())
            followWindow(qobject_cast<KVelkaMainWindow*>(parent));
    }
    return QWidget::event(event);
}

void KVelkaDovraBubble::closeEvent(QCloseEvent* event)
{
    // The base class goes first because it may refuse the close; a refused one keeps both the lock
    // and the bubble in use.
    KLiteWidgetContainerWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closed is gone: the next transfer makes a new bubble at once, and may take the lock in another process.
    m_closed = true;
    releaseLock();
}

void KVelkaDovraBubble::resizeEvent(QResizeEvent* event)
{
    KLiteWidgetContainerWindow::resizeEvent(event);
    QPainterPath outline;
    // The outline depends on the window's size, so it is built anew on each resize.
    outline.addRoundedRect(QRectF(rect()), scaled(kCornerRadius), scaled(kCornerRadius));
    shapeBubble(this, outline);
    // Its rows may settle after it has been placed, and a warning has fewer of them.
    if (isVisible() && !m_placing)
        updatePosition();
}

void KVelkaDovraBubble::hideEvent(QHideEvent*)
{
    dovraLog(this, "KVelkaDovraBubble::hideEvent");
    // m_mainWindow is kept, and doPageAction(Show) uses it to follow the same window again.
    m_follower->release();
}

KVelkaProgressBubbleContentWidget* KVelkaDovraBubble::content() const
{
    return m_content;
}
