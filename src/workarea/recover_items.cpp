#include "workarea/cross_terminal_util.h"

#include "platform/paths.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include "frame/work_area_records.h"

#include <algorithm>

bool KCrossTerminalUtil::isSamePath(const QString& first, const QString& second)
{
    return ::isSamePath(first, second);
}

bool KCrossTerminalUtil::isRecoverItemInList(const KVelkaWorkAreaRecoverItem& item,
                                             const QList<KVelkaWorkAreaRecoverItem>& list)
{
    const QString& path = item.filePath;
    const QString fileId = item.fileId();
    return std::any_of(list.begin(), list.end(), [&](const KVelkaWorkAreaRecoverItem& entry) {
        if (entry.pageType != item.pageType)
            return false;
        return (!entry.id.isEmpty() && entry.id == item.id) || (!path.isEmpty() && ::isSamePath(path, entry.filePath))
               || (!fileId.isEmpty() && fileId == entry.fileId());
    });
}

bool KCrossTerminalUtil::findWorkAreaItem(const KVelkaWorkAreaRecoverItem& item,
                                          const QList<QPointer<KVelkaWorkAreaItem>>& items, KVelkaWorkAreaItem** found)
{
    const QString fileId = item.fileId();
    const QString url = item.extendMap.value(RecordKey::kUrl).toString();
    // Any kind of page: a document reopened in another kind of page is still the same document.
    const auto sameDocument = [&](const KVelkaWorkAreaRecoverItem& candidate) {
        return (!candidate.id.isEmpty() && candidate.id == item.id)
               || (!item.filePath.isEmpty() && ::isSamePath(item.filePath, candidate.filePath))
               || (!fileId.isEmpty() && fileId == candidate.fileId())
               || (!url.isEmpty() && url == candidate.extendMap.value(RecordKey::kUrl).toString());
    };
    for (const QPointer<KVelkaWorkAreaItem>& candidate : items) {
        if (!candidate || !sameDocument(candidate->getRecoverItem()))
            continue;
        if (found)
            *found = candidate;
        return true;
    }
    return false;
}

void KCrossTerminalUtil::removeInvalidListWorkAreaItems(const QList<QPointer<KVelkaWorkArea>>& areas,
                                                        const QList<KVelkaWorkAreaRecoverItem>& invalidItems)
{
    if (areas.isEmpty() || invalidItems.isEmpty())
        return;
    for (const QPointer<KVelkaWorkArea>& area : areas) {
        if (!area || !area->isResidual() || area->getItemCount() == 0)
            continue;
        const QString areaId = area->getUid();
        // Taken once: an item already removed is gone from its guard and no longer matches.
        const QList<QPointer<KVelkaWorkAreaItem>> items = area->getItems();
        for (const KVelkaWorkAreaRecoverItem& invalid : invalidItems) {
            KVelkaWorkAreaItem* found = nullptr;
            if (!findWorkAreaItem(invalid, items, &found))
                continue;
            const KVelkaWorkAreaRecoverItem record = found->getRecoverItem();
            logInfo("%1, workAreaId: %2 deleteItemId: %3, srcItemId: %4 removed",
                    "KCrossTerminalUtil::removeInvalidListWorkAreaItems", areaId, record.id, invalid.id);
            area->removeResidualItem(record, {}, /*deleteItem=*/true);
        }
    }
}
