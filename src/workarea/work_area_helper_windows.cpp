/*
 * Creates main windows and moves tabs between them, holding a flag for the length of the call that
 * needs it. Creating a window can suppress the work area the manager would add, and moving a tab
 * marks its page while the tab changes windows. Each flag is set back before the function returns.
 */
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/panel_config.h"

#include <QScopeGuard>

namespace {

constexpr auto kBlockAutoCloseProperty = "isBlockAutoCloseMainWindow";

// A window that is to receive an existing work area gets none of its own from the manager.
KVelkaMainWindow* createWindowWithoutWorkArea(KVelkaApplication* application)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (manager)
        manager->setEnableCreateWorkArea(false);
    // Runs after createMainWindow has returned, whatever it returned, so creation is off only
    // during that call and windows made later get their work areas again.
    const auto enable = qScopeGuard([manager] {
        if (manager)
            manager->setEnableCreateWorkArea(true);
    });
    return application->createMainWindow();
}

} // namespace

namespace KVelkaWorkAreaHelper {

void refreshResidualWorkArea(bool useSettingsUser)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (manager && KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        manager->reloadResidualWorkAreas(useSettingsUser, {});
}

KVelkaMainWindow* createNewMainWindow(KVelkaMainWindow* reference, bool withNewWorkArea, bool* placed)
{
    if (placed)
        *placed = false;
    auto* application = KVelkaApplication::instance();
    if (!application)
        return nullptr;
    // Taken first: the new window is the current one as soon as it exists.
    if (!reference)
        reference = application->currentMainWindow();
    auto* window = withNewWorkArea ? application->createMainWindow() : createWindowWithoutWorkArea(application);
    if (!window)
        return nullptr;
    window->presetWindowEffects();
    // With no other window to be placed against, the new one keeps its own geometry and placed
    // stays false.
    if (!reference || reference == window)
        return window;
    const QRect frame = reference->frameGeometry();
    window->setGeometry(KVelkaMainWindow::getNewWindowGeometry(frame.topLeft(), frame.size(), /*maximized=*/false));
    if (placed)
        *placed = true;
    return window;
}

bool moveSubPageToMainWindow(KVelkaSubPage* subPage, KVelkaMainWindow* window)
{
    // A guarded pointer, because the page could be destroyed during the move; the property is then
    // cleared only on a page that still exists.
    const QPointer<KVelkaPage> page = subPage ? subPage->page() : nullptr;
    if (!page || !window)
        return false;
    page->setProperty(kBlockAutoCloseProperty, true);
    const bool moved = subPage->moveTo(window, -1);
    if (page)
        page->setProperty(kBlockAutoCloseProperty, false);
    return moved;
}

} // namespace KVelkaWorkAreaHelper
