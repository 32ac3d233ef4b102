#include "manager/settings_changed_handler.h"

#include "manager/main_window_close_handler.h"
#include "manager/settings_wrapper.h"
#include "manager/work_area_manager.h"

#include "frame/application.h"
#include "frame/common_event.h"
#include "frame/main_window.h"
#include "uikit/logger.h"

#include <QCoreApplication>

namespace {

constexpr auto kForceCloseProperty = "ForceClose";

QList<KVelkaMainWindow*> mainWindows()
{
    auto* app = KVelkaApplication::instance();
    return app ? app->mainWindows() : QList<KVelkaMainWindow*>();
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
    if (m_settingsChanging)
        return;
    m_settingsChanging = true;
    m_waitCloseHandler = true;

    auto* app = KVelkaApplication::instance();
    if (auto* manager = KVelkaWorkAreaManager::instance()) {
        manager->refreshWorkAreas();
        manager->serializeAllWorkAreas();
        manager->saveLastActiveWorkArea(app ? app->currentMainWindow() : nullptr);
    }

    m_currentMainWindow = app ? app->currentMainWindow() : nullptr;
    if (m_currentMainWindow) {
        m_currentMainWindow->setProperty(kForceCloseProperty, true);
        auto* handler = new KVelkaMainWindowCloseHandler(m_currentMainWindow);
        handler->setSelfDoClose(false);
        connect(handler, &KVelkaCloseHandler::finished, this,
                &KVelkaWorkAreaSettingsChangedHandler::onCloseHandlerFinished);
        connect(handler, &KVelkaCloseHandler::finished, handler, &QObject::deleteLater);
        handler->run();
    } else {
        // Without a window to clear there is no handler to wait for: the change ends from the event loop all the
        // same.
        QCoreApplication::postEvent(this, new KCommonEvent(KCommonEvent::DelayUpdateEvent));
    }

    for (KVelkaMainWindow* window : mainWindows()) {
        if (window == m_currentMainWindow)
            continue;
        window->setProperty(kForceCloseProperty, true);
        window->hide();
        connect(window, &QObject::destroyed, this, &KVelkaWorkAreaSettingsChangedHandler::onMainWindowDestroy);
        // Listed first: a window may be gone before `close` returns.
        m_closingMainWindows.append(window);
        window->close();
    }
}

void KVelkaWorkAreaSettingsChangedHandler::onMainWindowDestroy(QObject* window)
{
    if (!m_closingMainWindows.removeAll(window))
        return;
    if (m_closingMainWindows.isEmpty() && !m_waitCloseHandler)
        onAllMainWindowCloseFinish();
}

void KVelkaWorkAreaSettingsChangedHandler::onCloseHandlerFinished(bool)
{
    QCoreApplication::postEvent(this, new KCommonEvent(KCommonEvent::DelayUpdateEvent));
}

bool KVelkaWorkAreaSettingsChangedHandler::event(QEvent* event)
{
    if (event->type() == static_cast<QEvent::Type>(KCommonEvent::DelayUpdateEvent) && m_settingsChanging
        && m_waitCloseHandler) {
        m_waitCloseHandler = false;
        if (m_closingMainWindows.isEmpty())
            onAllMainWindowCloseFinish();
    }
    return QObject::event(event);
}

void KVelkaWorkAreaSettingsChangedHandler::onAllMainWindowCloseFinish()
{
    if (auto* manager = KVelkaWorkAreaManager::instance()) {
        manager->resetAllWorkAreas();
        manager->resetResidualWorkAreas();
        if (!manager->getWorkAreaList().isEmpty())
            KxLoggerLite::writeInfo(L"KVelkaWorkAreaSettingsChangedHandler", L"onAllMainWindowCloseFinish not empty");
    }
    if (m_settingsWrapper)
        m_settingsWrapper->changeSettingsUser();
}

void KVelkaWorkAreaSettingsChangedHandler::onSettingsChangeded()
{
    if (auto* manager = KVelkaWorkAreaManager::instance()) {
        const QString id = manager->isNeedRestoreLastWorkArea() ? manager->getLastActiveWorkAreaId() : QString();
        manager->recoverWorkArea(m_currentMainWindow, id, false);
    }
    m_currentMainWindow.clear();
    m_settingsChanging = false;
}
