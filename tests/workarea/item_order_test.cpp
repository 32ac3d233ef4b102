#include "workarea/item_order.h"

#include "workarea/record_keys.h"
#include "workarea/work_area_item.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Items
{
    std::vector<std::unique_ptr<KVelkaWorkAreaItem>> owned;

    KVelkaWorkAreaItem* add(const QString& id, int tabIndex, qint64 lastAccess = 1, qint64 closedAt = -1)
    {
        auto& item = owned.emplace_back(std::make_unique<KVelkaWorkAreaItem>());
        KVelkaWorkAreaRecoverItem record;
        record.id = id;
        record.tabIndex = tabIndex;
        if (closedAt >= 0)
            record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt);
        item->setRecoverItem(record);
        item->setLastAccessTime(lastAccess);
        return item.get();
    }
};

QStringList idsSortedBy(QList<QPointer<KVelkaWorkAreaItem>> items,
                        bool (*less)(const KVelkaWorkAreaItem*, const KVelkaWorkAreaItem*))
{
    std::stable_sort(items.begin(), items.end(), less);
    QStringList ids;
    for (const auto& item : items)
        ids.append(item ? item->getRecoverItem().id : QStringLiteral("gone"));
    return ids;
}

} // namespace

TEST(ItemOrder, TabPositionsAscendWithUnplacedAndGoneItemsLast)
{
    Items items;
    QPointer<KVelkaWorkAreaItem> gone = items.add("gone", 0);
    const QList<QPointer<KVelkaWorkAreaItem>> list{items.add("unplaced", -1), gone, items.add("third", 3),
                                                   items.add("first", 0), items.add("second", 1)};
    items.owned.erase(items.owned.begin());

    EXPECT_EQ(idsSortedBy(list, lessByTabIndex), QStringList({"first", "second", "third", "unplaced", "gone"}));
}

TEST(ItemOrder, ItemsOfOnePlaceOrOfNoneComeOldestIdFirstInAnyOrderOfTheirList)
{
    Items items;
    const QList<QPointer<KVelkaWorkAreaItem>> list{items.add("179854306112", -1), items.add("17985430619", -1),
                                                   items.add("17985430612", 2), items.add("17985430611", 2)};
    const QStringList expected{"17985430611", "17985430612", "17985430619", "179854306112"};

    EXPECT_EQ(idsSortedBy(list, lessByTabIndex), expected);
    EXPECT_EQ(idsSortedBy({list.crbegin(), list.crend()}, lessByTabIndex), expected);
}

TEST(ItemOrder, TimesSortNewestFirst)
{
    Items items;
    const QList<QPointer<KVelkaWorkAreaItem>> list{items.add("old", 0, 100, 5), items.add("never closed", 1, 300),
                                                   items.add("new", 2, 200, 9)};

    EXPECT_EQ(idsSortedBy(list, lessByLastAccessTime), QStringList({"never closed", "new", "old"}));
    // An item that was never closed counts as closed at the start of time, whatever its last use.
    EXPECT_EQ(idsSortedBy(list, lessByLastClosedDateTime), QStringList({"new", "old", "never closed"}));
}

TEST(ItemOrder, EveryOrderIsIrreflexiveAndPutsGoneItemsLast)
{
    Items items;
    auto* item = items.add("a", -1);
    for (auto less : {lessByTabIndex, lessByCreateTime, lessByLastAccessTime, lessByLastClosedDateTime}) {
        EXPECT_FALSE(less(item, item));
        EXPECT_FALSE(less(nullptr, nullptr));
        EXPECT_TRUE(less(item, nullptr));
        EXPECT_FALSE(less(nullptr, item));
    }
}
