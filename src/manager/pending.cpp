// Members that this build does not have yet. Each answers its neutral value and logs that it is missing; each
// group leaves this file when the file of its topic is written.

#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

namespace {

void logMissing(const char* function)
{
    logError("%1 is not built yet", function);
}

} // namespace

// Close and crash notices, saving and trimming (work_area_manager_closing.cpp)

void KVelkaWorkAreaManager::notifyOnMainWindowAboutQueryClose(KVelkaMainWindow*)
{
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
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::serializeResidualWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::resetAllWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}

void KVelkaWorkAreaManager::resetResidualWorkAreas()
{
    logMissing(KVELKA_DECORATED_NAME);
}
