#include "workarea/work_area_face.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/work_area_close_handler.h"
#include "manager/work_area_manager.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

namespace {

// Hides or shows a tab for the work areas' own reason, whatever the frame's other reasons say.
void setShownByWorkArea(KVelkaSubPage* subPage, bool visible)
{
    subPage->setVisible(KVelkaWorkAreaHelper::getWorkAreaSubPageControlType(), visible);
}

// A tab that leaves its place must not stay the current one: its neighbour takes over, or the start page when no
// other tab shows. A hidden tab left current would still give the window its title and its view.
void leaveIfCurrent(KVelkaMainWindow* window, KVelkaSubPage* subPage)
{
    auto* tabBar = window->tabBar();
    auto* current = tabBar ? tabBar->currentTab() : nullptr;
    if (!current || current->subPage() != subPage)
        return;
    tabBar->leaveTab(current);
    if (tabBar->currentTab() == current && window->centralArea())
        window->centralArea()->showStartPage();
}

void handOver(KVelkaWorkArea* source, KVelkaWorkArea* target, KVelkaWorkAreaItem* item)
{
    source->removeItemObject(item);
    target->addItem(item, false);
}

void handOverAndRefresh(KVelkaWorkArea* source, KVelkaWorkArea* target, KVelkaWorkAreaItem* item)
{
    handOver(source, target, item);
    item->onQueryDocInfoUpdated();
}

// Both areas share the window: the tab only changes its place in the bar.
bool moveWithinWindow(KVelkaWorkArea* source, KVelkaWorkArea* target, KVelkaWorkAreaItem* item,
                      KVelkaMainWindow* window)
{
    auto* subPage = item->getSubPage();
    auto* tabBar = window->tabBar();
    auto* tab = subPage->getTab();
    if (!tabBar || !tab)
        return false;
    leaveIfCurrent(window, subPage);
    setShownByWorkArea(subPage, target->isVisible());
    tabBar->moveTab(tabBar->indexOf(tab), tab->isLock() ? tabBar->lockedTabPosition() : -1);
    handOverAndRefresh(source, target, item);
    return true;
}

// The tab goes to the shown area's window; that area takes the item when the tab arrives there.
void moveToShownWindow(KVelkaSubPage* subPage, KVelkaMainWindow* sourceWindow, KVelkaMainWindow* targetWindow)
{
    setShownByWorkArea(subPage, true);
    KVelkaWorkAreaHelper::moveSubPageToMainWindow(subPage, targetWindow);
    auto* tabBar = sourceWindow->tabBar();
    auto* current = tabBar ? tabBar->currentTab() : nullptr;
    auto* currentSubPage = current ? current->subPage() : nullptr;
    if (currentSubPage && currentSubPage->widgetType() == KVelkaPluginWidget::pageStart)
        current->activate();
}

bool moveTabbedItem(KVelkaWorkArea* source, KVelkaWorkArea* target, KVelkaWorkAreaItem* item)
{
    auto* subPage = item->getSubPage();
    auto* sourceWindow = source->getMainWindow();
    auto* targetWindow = target->getMainWindow();
    if (sourceWindow && sourceWindow == targetWindow)
        return moveWithinWindow(source, target, item, sourceWindow);
    if (sourceWindow && targetWindow && target->isVisible()) {
        moveToShownWindow(subPage, sourceWindow, targetWindow);
        return true;
    }
    // The tab stays where it is, hidden unless the target is shown there.
    if (sourceWindow)
        leaveIfCurrent(sourceWindow, subPage);
    setShownByWorkArea(subPage, !sourceWindow && targetWindow && target->isVisible());
    handOverAndRefresh(source, target, item);
    return true;
}

void moveUntabbedItem(KVelkaWorkArea* source, KVelkaWorkArea* target, KVelkaWorkAreaItem* item)
{
    auto* targetWindow = target->getMainWindow();
    if (!targetWindow || !target->isVisible()) {
        handOverAndRefresh(source, target, item);
        return;
    }
    // Shown now: the document opens in the target's window. A failed reopening leaves the item in the area.
    handOver(source, target, item);
    KVelkaWorkAreaHelper::recoverFile(targetWindow, item->getRecoverItem(), KVelkaWorkAreaHelper::kRecoverInBackground,
                                      false);
}

} // namespace

namespace KVelkaWorkAreaFace {

bool moveWorkAreaItem(const QString& fromAreaId, const QString& itemId, const QString& toAreaId,
                      const QString& residualFromAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode())
        return false;
    auto* source = manager->getWorkArea(fromAreaId);
    if (!source && !residualFromAreaId.isEmpty())
        source = manager->getResidualWorkArea(residualFromAreaId);
    auto* target = manager->getWorkArea(toAreaId);
    if (source && source == target)
        return true;
    auto* item = source && !itemId.isEmpty() ? source->getItem(itemId) : nullptr;
    if (!item || !target)
        return false;
    if (item->getSubPage())
        return moveTabbedItem(source, target, item);
    moveUntabbedItem(source, target, item);
    return true;
}

void takeSubPageItem(KVelkaSubPage* subPage, KVelkaWorkArea* target)
{
    if (!subPage || !target)
        return;
    const QString relativeId = subPage->getRelativeWorkAreaId();
    const QString itemId = subPage->getWorkAreaItemId();
    if (itemId.isEmpty())
        return;
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* source = nullptr;
    // A tab reopened from a closed window's record comes from that record's area.
    if (manager && !relativeId.isEmpty()) {
        source = manager->getResidualWorkArea(relativeId);
        if (source && !source->containsItem(itemId))
            source = nullptr;
    }
    if (!source)
        source = findWorkAreaByItemId(itemId);
    if (source) {
        if (source == target)
            return;
        auto* item = source->getItem(itemId);
        if (item && source->isWindowResidual())
            source->removeWindowResidualSettingData(item);
        source->removeItem(itemId);
        target->addItem(item, false);
        return;
    }
    if (!manager)
        return;
    auto& freeItems = manager->getRefFreeItems();
    const auto entry = freeItems.find(itemId);
    if (entry == freeItems.end())
        return;
    const QPointer<KVelkaWorkAreaItem> item = entry.value();
    freeItems.erase(entry);
    if (item)
        target->addItem(item, false);
}

bool moveTags(const QString& areaId, const QStringList& itemIds)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* area = manager ? manager->getWorkArea(areaId) : nullptr;
    if (!area)
        return false;
    if (itemIds.isEmpty())
        return true;
    if (!area->isVisible()) {
        bool renumbered = false;
        for (int index = 0; index < itemIds.size(); ++index) {
            auto* item = area->getItem(itemIds.at(index));
            if (!item)
                continue;
            auto record = item->getRecoverItem();
            record.tabIndex = index + 1;
            item->setRecoverItem(record);
            renumbered = true;
        }
        if (renumbered)
            area->setDirty(true);
        return true;
    }
    auto* window = area->getMainWindow();
    auto* tabBar = window ? window->tabBar() : nullptr;
    if (!tabBar)
        return false;
    const int base = tabBar->orderBasePosition();
    for (int index = 0; index < itemIds.size(); ++index) {
        auto* item = area->getItem(itemIds.at(index));
        auto* tab = item && item->getSubPage() ? item->getSubPage()->getTab() : nullptr;
        if (tab)
            tabBar->moveTab(tabBar->indexOf(tab), base + index);
    }
    // The records learn the new tab positions, so that the order is kept.
    area->updateItemsDocInfo();
    area->setDirty(true);
    return true;
}

bool modifyWorkAreaOrder(const QStringList& areaIds)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode())
        return false;
    for (int index = 0; index < areaIds.size(); ++index) {
        auto* area = manager->getWorkArea(areaIds.at(index));
        if (!area)
            continue;
        auto data = area->getData();
        data.posIndex = index;
        area->setData(data);
    }
    return true;
}

bool closeWorkAreaItem(const QString& areaId, const QString& itemId, bool residual)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || itemId.isEmpty())
        return false;
    auto* area = residual ? manager->getResidualWorkArea(areaId) : manager->getWorkArea(areaId);
    if (!area)
        return false;
    const QPointer<KVelkaWorkAreaItem> item = area->getItem(itemId);
    if (auto* subPage = item ? item->getSubPage() : nullptr) {
        subPage->tryClose();
        return true;
    }
    if (!area->removeItem(itemId))
        return false;
    delete item.data();
    return true;
}

bool closeWorkAreaItemTab(const QString& itemId)
{
    QPointer<KVelkaMainWindow> window;
    const auto subPage = findLockedTabSubPage(itemId, window);
    auto* tab = subPage ? subPage->getTab() : nullptr;
    if (!tab)
        return false;
    subPage->setCloseMode(KVelkaSubPage::CloseModePanel);
    tab->tryClose();
    return true;
}

void clearWorkAreaItems(KVelkaWorkArea* area)
{
    if (!area)
        return;
    for (const auto& item : area->getItems()) {
        // An open tab keeps its item, and with it any unsaved edits it stands for.
        if (!item || item->getSubPage())
            continue;
        if (area->removeItemObject(item))
            delete item.data();
    }
}

bool removeWorkArea(const QString& areaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode())
        return false;
    auto* area = manager->getWorkArea(areaId);
    if (!area)
        return false;
    // A cancelled close gives both flags back (the area's do-close handling), so nothing deletes the area then.
    area->setDoClosing(true);
    area->setForceSave(false);
    // A shown area goes with its window, through the frame's close of that window.
    auto* handler = area->isVisible() ? nullptr : new KVelkaWorkAreaCloseHandler(area, /*forceClose=*/true);
    QObject::connect(area, &KVelkaWorkArea::docloseFinished, manager, &KVelkaWorkAreaManager::onWorkAreaDoCloseFinished,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (!handler) {
        if (auto* window = area->getMainWindow())
            window->close();
        return true;
    }
    QObject::connect(handler, &KVelkaCloseHandler::finished, handler, &QObject::deleteLater);
    handler->run();
    return true;
}

void collectWindowRecoverItems(KVelkaMainWindow* window, QList<KVelkaWorkAreaRecoverItem>& records)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* centralArea = window ? window->centralArea() : nullptr;
    if (!manager || !centralArea)
        return;
    records.clear();
    for (auto* page : centralArea->pages()) {
        auto* subPages = page ? page->subPages() : nullptr;
        if (!subPages)
            continue;
        for (const auto& subPage : subPages->subPageList(KVelkaSubPages::OpenOrder)) {
            if (!subPage)
                continue;
            const int pageType = subPage->widgetType();
            if (!KCrossTerminalUtil::isValidWorkAreaDocItem(pageType)
                && !KCrossTerminalUtil::isOtherWorkAreaPageType(pageType))
                continue;
            KVelkaWorkAreaRecoverItem record;
            if (subPage->getWorkAreaRecoverItem(record) && !record.bLock && !manager->isFixedItemIncluded(record))
                records.append(record);
        }
    }
}

} // namespace KVelkaWorkAreaFace
