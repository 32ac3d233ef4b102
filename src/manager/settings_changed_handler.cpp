#include "manager/settings_changed_handler.h"

#include "manager/main_window_close_handler.h"
#include "manager/settings_wrapper.h"
#include "manager/work_area_manager.h"
#include "workarea/log.h"

#include "frame/application.h"
#include "frame/common_event.h"
#include "frame/main_window.h"

#include <QCoreApplication>

namespace {

constexpr auto kForceCloseProperty = "ForceClose";
constexpr LogTag kHandlerLog{L"KVelkaWorkAreaSettingsChangedHandler"};

// Closes the window's tabs without asking to save: the next user must not be asked about the last one's documents.
void markForceClose(KVelkaMainWindow* window)
{
    window->setProperty(kForceCloseProperty, true);
}

} // namespace

KVelkaWorkAreaSettingsChangedHandler::KVelkaWorkAreaSettingsChangedHandler(KVelkaWorkAreaSettingsWrapper* wrapper,
                                                                           QObject* parent)
    : QObject(parent)
    , m_settingsWrapper(wrapper)
{
    if (!wrapper)
        return;
    connect(wrapper, &KVelkaWorkAreaSettingsWrapper::settingsAboutChange, this,
            &KVelkaWorkAreaSettingsChangedHandler::onSettingsAboutChanged);
    connect(wrapper, &KVelkaWorkAreaSettingsWrapper::settingsChanged, this,
            &KVelkaWorkAreaSettingsChangedHandler::onSettingsChangeded);
}

bool KVelkaWorkAreaSettingsChangedHandler::isSettingsChanging() const
{
    return m_settingsChanging;
}

void KVelkaWorkAreaSettingsChangedHandler::onSettingsAboutChanged()
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (m_settingsChanging || !manager)
        return;
    m_settingsChanging = true;
    m_waitCloseHandler = true;
    manager->refreshWorkAreas();
    manager->serializeAllWorkAreas();
    manager->saveLastActiveWorkArea(nullptr);

    auto* application = KVelkaApplication::instance();
    m_currentMainWindow = application ? application->currentMainWindow() : nullptr;
    if (m_currentMainWindow) {
        markForceClose(m_currentMainWindow);
        auto* handler = new KVelkaMainWindowCloseHandler(m_currentMainWindow);
        handler->setSelfDoClose(false);
        connect(handler, &KVelkaCloseHandler::finished, this,
                &KVelkaWorkAreaSettingsChangedHandler::onCloseHandlerFinished);
        connect(handler, &KVelkaCloseHandler::finished, handler, &QObject::deleteLater);
        handler->run();
    } else {
        // Without a window to keep there is no close handler to wait for; the change still has to end.
        QCoreApplication::postEvent(this, new KCommonEvent(KCommonEvent::DelayUpdateEvent));
    }

    const QList<KVelkaMainWindow*> windows = application ? application->mainWindows() : QList<KVelkaMainWindow*>();
    for (KVelkaMainWindow* window : windows) {
        if (window == m_currentMainWindow)
            continue;
        markForceClose(window);
        window->hide();
        connect(window, &QObject::destroyed, this, &KVelkaWorkAreaSettingsChangedHandler::onMainWindowDestroy);
        // Listed first: a window may be gone before `close` returns.
        m_closingMainWindows.append(window);
        if (!window->close())
            keepRefusedWindow(window);
    }
    // The close handler may have finished while a window asked its user; a refused window is not waited for.
    if (m_closingMainWindows.isEmpty() && !m_waitCloseHandler)
        onAllMainWindowCloseFinish();
}

void KVelkaWorkAreaSettingsChangedHandler::keepRefusedWindow(KVelkaMainWindow* window)
{
    // Hidden, its document could not be reached, and the change would wait for it for good. Its next close asks.
    m_closingMainWindows.removeAll(window);
    disconnect(window, &QObject::destroyed, this, &KVelkaWorkAreaSettingsChangedHandler::onMainWindowDestroy);
    window->setProperty(kForceCloseProperty, QVariant());
    window->show();
}

void KVelkaWorkAreaSettingsChangedHandler::onMainWindowDestroy(QObject* window)
{
    if (!m_closingMainWindows.removeAll(window))
        return;
    if (m_closingMainWindows.isEmpty() && !m_waitCloseHandler)
        onAllMainWindowCloseFinish();
}

void KVelkaWorkAreaSettingsChangedHandler::onCloseHandlerFinished(bool /*aborted*/)
{
    // Finish from the event loop, after the close handler's own signal has returned.
    QCoreApplication::postEvent(this, new KCommonEvent(KCommonEvent::DelayUpdateEvent));
}

bool KVelkaWorkAreaSettingsChangedHandler::event(QEvent* event)
{
    if (event->type() == static_cast<QEvent::Type>(KCommonEvent::DelayUpdateEvent) && m_waitCloseHandler) {
        m_waitCloseHandler = false;
        if (m_closingMainWindows.isEmpty())
            onAllMainWindowCloseFinish();
    }
    return QObject::event(event);
}

void KVelkaWorkAreaSettingsChangedHandler::onAllMainWindowCloseFinish()
{
    // Once a change: the last window and the close handler may both report the end.
    if (!m_settingsChanging)
        return;
    if (KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance()) {
        manager->resetAllWorkAreas();
        manager->resetResidualWorkAreas();
        if (!manager->getWorkAreaList().isEmpty())
            workAreaLog(LogLevel::Info, "onAllMainWindowCloseFinish not empty", kHandlerLog);
    }
    if (m_settingsWrapper)
        m_settingsWrapper->changeSettingsUser();
    else
        m_settingsChanging = false;
}

void KVelkaWorkAreaSettingsChangedHandler::onSettingsChangeded()
{
    if (KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance()) {
        const QString id = manager->isNeedRestoreLastWorkArea() ? manager->getLastActiveWorkAreaId() : QString();
        manager->recoverWorkArea(m_currentMainWindow, id, /*forRecoverNotice=*/false);
    }
    m_currentMainWindow.clear();
    m_settingsChanging = false;
}
