/*
 * Registers the panel manager with the plug-in manager under a fixed name; later calls return
 * early, so it is registered once.
 */
#include "crossterminaljsapipanel/panel_manager.h"
#include "manager/exports.h"

#include "uikit/plugin_manager.h"

namespace {

QObject* g_panelManager = nullptr;

} // namespace

void RegisterCrossTerminalPanelImpl()
{
    if (g_panelManager)
        return;
    g_panelManager = KVelkaCrossTerminalPanelMgr::instance();
    KPluginManager::registerPluginInstanceObject(QStringLiteral("__KVelkaCrossTerminalPanelManager__"), g_panelManager);
}
