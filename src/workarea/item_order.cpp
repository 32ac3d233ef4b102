#include "workarea/item_order.h"

#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <algorithm>

namespace {

// Gone items sort after live ones; among themselves they are equivalent, which keeps each order strict and weak.
template<typename Less>
bool liveFirst(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second, Less less)
{
    if (!first || !second)
        return first && !second;
    return less(*first, *second);
}

bool hasTabPosition(const KVelkaWorkAreaItem& item)
{
    return item.getRecoverItem().tabIndex >= 0;
}

// Ids are decimal numbers made of the time and a counter: the shorter one is the older, and among ids of one length
// the text decides.
bool olderId(const KVelkaWorkAreaItem& a, const KVelkaWorkAreaItem& b)
{
    const QString& first = a.getRecoverItem().id;
    const QString& second = b.getRecoverItem().id;
    return first.size() != second.size() ? first.size() < second.size() : first < second;
}

qint64 lastClosedDateTime(const KVelkaWorkAreaItem& item)
{
    return item.getRecoverItem().extendMap.value(RecordKey::kLastClosedDateTime).toLongLong();
}

} // namespace

bool lessByTabIndex(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second)
{
    return liveFirst(first, second, [](const KVelkaWorkAreaItem& a, const KVelkaWorkAreaItem& b) {
        if (hasTabPosition(a) != hasTabPosition(b))
            return hasTabPosition(a);
        const int first = a.getRecoverItem().tabIndex;
        const int second = b.getRecoverItem().tabIndex;
        if (hasTabPosition(a) && first != second)
            return first < second;
        // Items of one place, or of none, keep one order from run to run: the items come from a hash, whose order
        // changes with every start, so such tabs would otherwise swap places at a restart.
        return olderId(a, b);
    });
}

bool lessByCreateTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second)
{
    return liveFirst(first, second, [](const KVelkaWorkAreaItem& a, const KVelkaWorkAreaItem& b) {
        return a.getCreateTime() > b.getCreateTime();
    });
}

bool lessByLastAccessTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second)
{
    return liveFirst(first, second, [](const KVelkaWorkAreaItem& a, const KVelkaWorkAreaItem& b) {
        return a.getLastAccessTime() > b.getLastAccessTime();
    });
}

bool lessByLastClosedDateTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second)
{
    return liveFirst(first, second, [](const KVelkaWorkAreaItem& a, const KVelkaWorkAreaItem& b) {
        return lastClosedDateTime(b) < lastClosedDateTime(a);
    });
}

QList<KVelkaWorkAreaItem*> liveItemsSorted(const KVelkaWorkArea& area, KVelkaItemOrder less)
{
    QList<KVelkaWorkAreaItem*> items;
    for (const auto& item : area.getItems()) {
        if (item)
            items.append(item);
    }
    std::stable_sort(items.begin(), items.end(), less);
    return items;
}
