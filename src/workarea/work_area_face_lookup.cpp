#include "workarea/work_area_face.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <algorithm>
#include <array>

namespace {

// Two kinds of the frame's own pages whose tabs can be locked, though they are not documents.
constexpr std::array kLockablePageTypes{2, 15};

bool mayBeLockedTab(int pageType)
{
    return KCrossTerminalUtil::isValidWorkAreaDocItem(pageType) || KCrossTerminalUtil::isOtherWorkAreaPageType(pageType)
           || std::find(kLockablePageTypes.begin(), kLockablePageTypes.end(), pageType) != kLockablePageTypes.end();
}

bool isLocalDefault(KVelkaWorkArea* area, const QString& deviceType)
{
    const auto& data = area->getData();
    return !area->isDoClosing() && data.isDefault && data.deviceType == deviceType;
}

} // namespace

namespace KVelkaWorkAreaFace {

KVelkaWorkArea* findLocalDeviceWorkArea()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return nullptr;
    auto candidates = manager->getWorkAreaList();
    if (auto* last = manager->getWorkArea(manager->getLastActiveWorkAreaId())) {
        candidates.removeAll(last);
        candidates.prepend(last);
    }
    const QString deviceType = manager->getDeviceType();
    for (const auto& area : std::as_const(candidates)) {
        if (!area)
            continue;
        area->ensureLoaded(false, {});
        if (area && isLocalDefault(area, deviceType))
            return area;
    }
    return nullptr;
}

KVelkaWorkAreaItem* findItemInWorkAreas(const QString& itemId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || itemId.isEmpty())
        return nullptr;
    for (const auto& area : manager->getWorkAreaList()) {
        if (auto* item = area ? area->getItem(itemId) : nullptr)
            return item;
    }
    return manager->getRefFreeItems().value(itemId);
}

KVelkaWorkArea* findWorkAreaByItemId(const QString& itemId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || itemId.isEmpty())
        return nullptr;
    for (const auto& areas : {manager->getResidualWorkAreaList(), manager->getWorkAreaList()}) {
        for (const auto& area : areas) {
            if (area && area->getItem(itemId))
                return area;
        }
    }
    return nullptr;
}

QList<QPointer<KVelkaWorkAreaItem>> getAllWorkAreaItems()
{
    QList<QPointer<KVelkaWorkAreaItem>> items;
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return items;
    for (const auto& area : manager->getWorkAreaList()) {
        if (!area)
            continue;
        area->ensureLoaded(false, {});
        if (area)
            items.append(area->getItems());
    }
    return items;
}

QStringList getAllWorkAreaItemsId()
{
    return getWorkAreaItemIds(getAllWorkAreaItems());
}

QStringList getWorkAreaItemIds(const QList<QPointer<KVelkaWorkAreaItem>>& items)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const auto& item : items) {
        if (item)
            ids.append(item->getItemId());
    }
    return ids;
}

QList<KVelkaSubPage*> getWorkAreaSubPages(KVelkaWorkArea* area)
{
    QList<KVelkaSubPage*> subPages;
    if (!area)
        return subPages;
    for (const auto& item : area->getItems()) {
        if (auto* subPage = item ? item->getSubPage() : nullptr)
            subPages.append(subPage);
    }
    return subPages;
}

QPointer<KVelkaSubPage> findLockedTabSubPage(const QString& itemId, QPointer<KVelkaMainWindow>& window)
{
    auto* application = KVelkaApplication::instance();
    if (!application || itemId.isEmpty())
        return {};
    for (auto* mainWindow : application->mainWindows()) {
        auto* centralArea = mainWindow ? mainWindow->centralArea() : nullptr;
        if (!centralArea)
            continue;
        for (auto* page : centralArea->pages()) {
            auto* subPages = page ? page->subPages() : nullptr;
            if (!subPages)
                continue;
            for (const auto& subPage : subPages->subPageList(KVelkaSubPages::OpenOrder)) {
                if (!subPage || !subPage->page() || !mayBeLockedTab(subPage->widgetType()))
                    continue;
                KVelkaWorkAreaRecoverItem record;
                if (subPage->getWorkAreaRecoverItem(record) && record.bLock && record.id == itemId) {
                    window = mainWindow;
                    return subPage;
                }
            }
        }
    }
    return {};
}

} // namespace KVelkaWorkAreaFace
