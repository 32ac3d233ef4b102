#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/exports.h"

#include "uikit/plugin_manager.h"

#include <utility>

void RegisterSoftbusCenterManagerImpl()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    KPluginManager::registerPluginInstanceObject(QStringLiteral("__SoftBusCenterManager__"),
                                                 SoftbusCenterManager::instance());
}
