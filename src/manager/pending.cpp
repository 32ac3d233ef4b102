// Members that this build does not have yet. Each answers its neutral value and logs that it is missing; each
// group leaves this file when the file of its topic is written.

#include "manager/diagram_page_close_handler.h"
#include "manager/main_window_close_handler.h"
#include "manager/work_area_close_handler.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

namespace {

// `function` fills the %1 of the message; each member passes its own name, so one text serves them
// all.
void logMissing(const char* function)
{
    logError("%1 is not built yet", function);
}

} // namespace

// Areas, windows and recovery (work_area_manager_windows.cpp)

void KVelkaWorkAreaManager::refreshWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}

KVelkaWorkArea* KVelkaWorkAreaManager::recoverWorkArea(KVelkaMainWindow*, const QString&, bool)
{
    logMissing(KVELKA_DECORATED_NAME);
    // Null stands for no recovered area, so a caller has to check the result before using it.
    return nullptr;
}

QString KVelkaWorkAreaManager::getLastActiveWorkAreaId()
{
    logMissing(KVELKA_DECORATED_NAME);
    // The empty id agrees with `isNeedRestoreLastWorkArea`, which answers false: there is no last
    // area to name and none to restore.
    return {};
}

bool KVelkaWorkAreaManager::isNeedRestoreLastWorkArea()
{
    logMissing(KVELKA_DECORATED_NAME);
    return false;
}

void KVelkaWorkAreaManager::notifyMainWindowAdd(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

bool KVelkaWorkAreaManager::notifyMainWindowRecover(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
    // The answer is false for every window, null included, since the argument is not looked at.
    return false;
}

void KVelkaWorkAreaManager::onSettingsVersionChanged()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::onCurrentMainWindowChanged(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::onWorkAreaDataChanged()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::onWorkAreaDoCloseFinished()
{
    logMissing(KVELKA_DECORATED_NAME);
}

// The frame's queries and smaller notices (work_area_manager_queries.cpp)

void KVelkaWorkAreaManager::notifySubPageAboutActive(KVelkaSubPage*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

int KVelkaWorkAreaManager::getAllRecoverFileCount(int* activeCount)
{
    logMissing(KVELKA_DECORATED_NAME);
    // `activeCount` is optional. When given it is set to 0, so the caller reads a defined number
    // that fits the total of 0 returned below, and not what its variable held before.
    if (activeCount)
        *activeCount = 0;
    return 0;
}

QStringList KVelkaWorkAreaManager::getAllRecoverFileList(int)
{
    logMissing(KVELKA_DECORATED_NAME);
    // An empty list whatever the argument, in step with the count of 0 from
    // `getAllRecoverFileCount`. Callers that loop over it do nothing.
    return {};
}

KVelkaWorkAreaData KVelkaWorkAreaManager::getWorkAreaData(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
    // A value-initialised record, the same for every window; nothing in it comes from the window
    // passed in.
    return {};
}

bool KVelkaWorkAreaManager::isDefaultWorkAreaWindow(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
    // No window is reported as the default one, so a caller that searches for it by asking each
    // window in turn finds none.
    return false;
}

void KVelkaWorkAreaManager::notifyNewDefaultWorkAreaWindow(bool)
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::notifyUpdateWorkArea(KVelkaMainWindow*, QString)
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::notifyReCreateWorkArea(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

// Close and crash notices, saving and trimming (work_area_manager_closing.cpp)

void KVelkaWorkAreaManager::notifyOnMainWindowAboutQueryClose(KVelkaMainWindow*)
{
    // The notice changes no state and does not touch the window, so it has no say in whether the
    // close goes on.
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::notifyOnMainWindowAboutToClose(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::notifyOnCrash()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::saveLastActiveWorkArea(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::serializeAllWorkAreas()
{
    // Nothing is written and no area is changed; returning from here does not mean that the areas
    // have been stored.
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::serializeResidualWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::resetAllWorkAreas()
{
    // The areas keep the state they had before the call.
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::resetResidualWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}

// Close handlers (main_window_close_handler.cpp, work_area_close_handler.cpp, diagram_page_close_handler.cpp)

KVelkaCloseHandler* KVelkaWorkAreaManager::createMainWindowCloseHandler(KVelkaMainWindow*)
{
    logMissing(KVELKA_DECORATED_NAME);
    // The caller gets no handler object, so there is nothing to own or delete, and the result must
    // be checked for null before a child is added to it or a signal connected.
    return nullptr;
}

KVelkaMainWindowCloseHandler::KVelkaMainWindowCloseHandler(KVelkaMainWindow* window)
    : KVelkaCloseHandler(window, /*withPages=*/true)
{
    logMissing(KVELKA_DECORATED_NAME);
}
