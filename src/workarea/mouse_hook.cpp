#include "workarea/work_area_helper.h"

#include "crossterminaljsapipanel/panel_manager.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/work_area_manager.h"
#include "platform/mouse_hook.h"
#include "workarea/log.h"

namespace {

int g_mouseHookReferences = 0;

} // namespace

namespace KVelkaWorkAreaHelper {

bool installMouseHook()
{
    if (g_mouseHookReferences < 0)
        return false;
    QString error;
    if (!KVelkaMouseHook::isInstalled() && !KVelkaMouseHook::install(&mouseHookProc, &error))
        logWarning("%1: no mouse hook for reference %2, trying again at the next one: %3", Q_FUNC_INFO,
                   g_mouseHookReferences + 1, error);
    ++g_mouseHookReferences;
    return true;
}

bool uninstallMouseHook()
{
    if (g_mouseHookReferences < 1)
        return false;
    if (--g_mouseHookReferences == 0)
        KVelkaMouseHook::uninstall();
    return true;
}

bool isMouseHookInstalled()
{
    return KVelkaMouseHook::isInstalled();
}

void mouseHookProc(int code, quintptr message, qintptr data)
{
    // Asked afresh for every message: the cross-device panel takes the presses while its feature is on.
    if (KVelkaCrossTerminalPanelMgr* panels = KVelkaCrossTerminalPanelMgr::instance();
        panels->isCrossTerminalAvailable())
        panels->onHookeMouseMsg(code, message, data);
    else if (auto* manager = KVelkaWorkAreaManager::instance())
        manager->onHookMouseEvent(code, message, data);
    SoftbusCenterManager::instance()->onHookeMouseMsg(code, message, data);
}

} // namespace KVelkaWorkAreaHelper
