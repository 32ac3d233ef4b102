#include "frame/main_window.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/close_handler.h"
#include "frame/frame_log.h"
#include "frame/work_area_manager_proxy.h"

#include <QCloseEvent>

void KVelkaMainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeApproved) {
        if (m_mainWinClosing) {
            event->ignore();
            return;
        }
        m_inCloseEvent = true;
        const bool closing = runClose();
        m_inCloseEvent = false;
        if (!closing) {
            event->ignore();
            return;
        }
    }
    if (!m_aboutToCloseSent) {
        m_aboutToCloseSent = true;
        if (auto* proxy = KVelkaWorkAreaManagerProxy::instance())
            proxy->notifyOnMainWindowAboutToClose(this);
    }
    saveWindowRect();
    event->accept();
    // Closed now: a window that closes after this one is the last one when no other remains.
    if (auto* app = KVelkaApplication::instance())
        app->mainWindowClosed(this);
}

bool KVelkaMainWindow::runClose()
{
    QPointer<KVelkaMainWindow> self(this);
    m_mainWinClosing = true;
    auto* proxy = KVelkaWorkAreaManagerProxy::instance();
    if (proxy) {
        proxy->notifyPopoff(this);
        proxy->notifyOnMainWindowAboutQueryClose(this);
    }
    QPointer<KVelkaCloseHandler> handler = proxy ? proxy->createMainWindowCloseHandler(this) : nullptr;
    if (!handler)
        handler = new KVelkaCloseHandler(this, /*withPages=*/true);
    handler->run();
    const bool aborted = !handler || handler->isAborted();
    if (handler)
        handler->deleteLater();
    if (!self)
        return false;
    if (aborted || !m_closeApproved) {
        frame_log::info(frame_log::format("window close cancelled: \"%1\"", windowTitle()));
        m_mainWinClosing = false;
        m_closing = false;
        m_closeApproved = false;
        m_centralArea->ensureCurrentSoon();
        return false;
    }
    return true;
}

void KVelkaMainWindow::closeDecided()
{
    m_closing = true;
}

void KVelkaMainWindow::closeApproved()
{
    closeDecided();
    m_closeApproved = true;
    if (!m_inCloseEvent)
        close();
}

void KVelkaMainWindow::lockFocusForClose(bool lock)
{
    m_closeLocks += lock ? 1 : -1;
    if (m_closeLocks == 0)
        m_centralArea->ensureCurrentSoon();
}
