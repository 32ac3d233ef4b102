#include "crossterminaljsapipanel/integrated_panel_fixture.h"

#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <gmock/gmock.h>

#include <QDateTime>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr qint64 kDay = qint64{24} * 60 * 60 * 1000;

class TabList : public IntegratedPanel
{
protected:
    KVelkaWorkArea* sharedArea() const
    {
        return manager().getUserResidualWorkArea(manager().getResidualUserId(), /*useSettingsUser=*/false);
    }

    /// A document closed `age` ms ago, in the shared residual area; its file exists unless `missing`.
    void addClosed(const QString& name, qint64 age, bool missing = false, int itemType = 0)
    {
        KVelkaWorkAreaRecoverItem record;
        record.id = QString::number(1'600'000'000'000 + sharedArea()->getItemCount());
        record.title = name;
        record.pageType = KVelkaPluginWidget::pageQor;
        record.suffix = "txt";
        record.filePath = missing ? temporaryPath("gone/" + name) : writeDocument(name);
        record.itemType = itemType;
        record.itemCount = itemType == 1 ? 3 : 0;
        record.extendMap.insert(RecordKey::kLastClosedDateTime, QDateTime::currentMSecsSinceEpoch() - age);
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        sharedArea()->addItem(item, /*pending=*/false);
    }

    QStringList sharedTitles() const
    {
        QStringList titles;
        for (const auto& item : sharedArea()->getItems()) {
            if (item)
                titles.append(item->getRecoverItem().title);
        }
        return titles;
    }
};

} // namespace

TEST_F(TabList, OpenTabsComeNewestFirstAndALockedTabOnlyOnceAmongTheFixedOnes)
{
    const auto opened =
        openDocuments({writeDocument("older.txt"), writeDocument("newer.txt"), writeDocument("locked.txt")});
    ASSERT_EQ(opened.size(), 3);
    opened[2]->getTab()->setLock(true);
    drainEvents();
    for (const auto& item : currentArea()->getItems()) {
        if (item && item->getRecoverItem().title == "older.txt")
            item->setLastAccessTime(1'000);
        else if (item)
            item->setLastAccessTime(2'000);
    }
    ASSERT_TRUE(waitUntil([&] { return values(tabList().value("open").toArray(), "name").size() == 3; }));
    const QJsonArray open = tabList().value("open").toArray();
    EXPECT_THAT(values(open, "name"), ElementsAre("locked.txt", "newer.txt", "older.txt"));
    EXPECT_EQ(open.first().toObject().value("workAreaId").toString(), "fixedArea");
    EXPECT_TRUE(open.first().toObject().value("lock").toBool());
    EXPECT_EQ(open.last().toObject().value("workAreaId").toString(), currentArea()->getResidualUuid());
    EXPECT_EQ(open.last().toObject().value("status").toString(), "current");
}

TEST_F(TabList, ClosedDocumentsAreTheNewestWithinTheLimitsAndTheInvalidOnesLeave)
{
    plx::config::setValue("crossTerminalPanel/maxResidualVisibilityNum", 3);
    for (int index = 0; index < 5; ++index)
        addClosed(QStringLiteral("kept %1.txt").arg(index), (index + 1) * qint64{60'000});
    addClosed("month old.txt", 31 * kDay);
    addClosed("gone.txt", 30'000, /*missing=*/true);
    addClosed("window.txt", 10'000, /*missing=*/false, /*itemType=*/1);
    const QJsonObject list = tabList();

    EXPECT_THAT(values(list.value("close").toArray(), "name"), ElementsAre("kept 0.txt", "kept 1.txt", "kept 2.txt"));
    const QJsonObject tip = list.value("residualConfigTipInfo").toObject();
    EXPECT_TRUE(tip.value("visible").toBool());
    EXPECT_EQ(tip.value("maxVisibilityNum").toInt(), 3);
    EXPECT_EQ(tip.value("maxDayRange").toInt(), 30);
    // What is beyond the count stays for later; what is too old, gone, or a window without its record leaves.
    EXPECT_THAT(sharedTitles(),
                UnorderedElementsAre("kept 0.txt", "kept 1.txt", "kept 2.txt", "kept 3.txt", "kept 4.txt"));
}

TEST_F(TabList, WithNothingClosedTheListHasNoLimitsTip)
{
    const QJsonObject list = tabList();
    EXPECT_TRUE(list.contains("open"));
    EXPECT_THAT(values(list.value("close").toArray(), "name"), IsEmpty());
    EXPECT_FALSE(list.contains("residualConfigTipInfo"));
}
