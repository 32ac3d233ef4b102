#include "workarea/work_area_face.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QTimer>

#include <chrono>

namespace {

// Long enough for the panel that asked to have closed, so the tab comes forward in front of it.
constexpr auto kLockedTabActivationDelay = std::chrono::milliseconds(100);

KVelkaWorkArea* findNormalOrResidualArea(KVelkaWorkAreaManager* manager, const QString& workAreaId)
{
    auto* area = manager->getWorkArea(workAreaId);
    return area ? area : manager->getResidualWorkArea(workAreaId);
}

bool isSwitchable(KVelkaWorkArea* area)
{
    return area->getAbility() && area->getAbility()->isSwitchable();
}

void bringToFront(KVelkaApplication* application, KVelkaMainWindow* window)
{
    application->bringFrontMainWindow(window);
    window->showToFront(/*activate=*/true, /*raise=*/true, /*center=*/false);
}

void makeCurrentIn(KVelkaWorkAreas* container, KVelkaWorkArea* area)
{
    if (!container->hasWorkArea(area))
        container->addWorkArea(area);
    container->setCurrentWorkArea(area, /*force=*/false, /*notify=*/true);
}

} // namespace

namespace KVelkaWorkAreaFace {

KVelkaWorkArea* createWorkArea()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    return manager ? manager->createWorkArea(/*isDefault=*/false) : nullptr;
}

void ensureAllWorkAreasLoaded()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;
    if (manager->isSaveActivedWorkArea())
        manager->reloadWorkAreas();
    for (const auto& area : manager->getWorkAreaList()) {
        if (area && !area->restoreBackupItems())
            area->ensureLoaded(false, {});
    }
}

bool switchWorkArea(KVelkaMainWindow* window, const QString& workAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* application = KVelkaApplication::instance();
    if (!manager || !application)
        return false;
    auto* area = findNormalOrResidualArea(manager, workAreaId);
    if (!area || !isSwitchable(area))
        return false;

    // An area shown in a window stays there: that window comes forward instead.
    auto* boundWindow = area->getMainWindow();
    if (area->isVisible() && boundWindow) {
        if (boundWindow != application->currentMainWindow())
            bringToFront(application, boundWindow);
        return true;
    }

    auto* container = window ? manager->getWorkAreas(window) : nullptr;
    if (!container)
        return false;
    if (boundWindow && boundWindow != window)
        area->moveSubPagesToMainWindow(window);
    makeCurrentIn(container, area);
    return true;
}

bool activeWorkareaItem(const QString& workAreaId, const QString& itemId, KVelkaMainWindow* window,
                        bool isNewMainWindow)
{
    logInfo("%1 : workAreaId = %2, workareItemId = %3", KVELKA_DECORATED_NAME, workAreaId, itemId);
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return false;
    auto* area = findNormalOrResidualArea(manager, workAreaId);
    if (!area || !switchWorkArea(window, workAreaId))
        return false;
    auto* item = area->getItem(itemId);
    if (!item) {
        logError("%1 :  fail item is null", KVELKA_DECORATED_NAME);
        return false;
    }
    if (auto* subPage = item->getSubPage()) {
        subPage->activate({}, true);
        return true;
    }
    if (isNewMainWindow) {
        // The new window's tab is still being made: the item activates it when it binds to it.
        item->setDelayActivate(true);
        logInfo("%1 : isNewMainWindow = true, subPage is nullptr, dalay active subPage", KVELKA_DECORATED_NAME);
        return true;
    }
    logError("%1 : fail subPage is nullptr", KVELKA_DECORATED_NAME);
    return false;
}

bool delayActiveSubPage(const QString& itemId)
{
    auto* application = KVelkaApplication::instance();
    if (!application)
        return false;
    QPointer<KVelkaMainWindow> window;
    const QPointer<KVelkaSubPage> subPage = findLockedTabSubPage(itemId, window);
    if (!subPage || !window)
        return false;
    // The window as context: a window closed meanwhile activates nothing.
    QTimer::singleShot(kLockedTabActivationDelay, window, [window, subPage] {
        auto* application = KVelkaApplication::instance();
        if (!application || !window)
            return;
        bringToFront(application, window);
        if (subPage)
            subPage->activate({}, true);
    });
    return true;
}

bool openWorkAreaInNewWindow(const QString& workAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* application = KVelkaApplication::instance();
    auto* area = manager ? manager->getWorkArea(workAreaId) : nullptr;
    if (!area || !application || !isSwitchable(area))
        return false;
    bool placed = false;
    auto* window = KVelkaWorkAreaHelper::createNewMainWindow(nullptr, /*withNewWorkArea=*/false, &placed);
    auto* container = window ? manager->getWorkAreas(window) : nullptr;
    if (!container)
        return false;
    window->show();
    if (auto* oldWindow = area->getMainWindow(); oldWindow && oldWindow != window) {
        if (auto* oldContainer = manager->getWorkAreas(oldWindow))
            oldContainer->removeWorkArea(area);
    }
    container->addWorkArea(area);
    container->setCurrentWorkArea(area, /*force=*/false, /*notify=*/true);
    bringToFront(application, window);
    return true;
}

} // namespace KVelkaWorkAreaFace
