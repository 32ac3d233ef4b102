#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_areas.h"

#include <QDir>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

class WorkAreaItemTest : public StartedFrame
{
protected:
    void SetUp() override
    {
        switchResidualSaving(true);
        StartedFrame::SetUp();
    }

    /// A new tab of a text file in the window.
    static KVelkaQorSubPage* openTab(KVelkaMainWindow* window, const QString& name)
    {
        const QString path = temporaryPath("documents/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("text") != 4)
            return nullptr;
        file.close();
        window->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
        for (const auto& subPage : window->centralArea()->subPages()->subPageList()) {
            auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
            if (document && document->getDocPath() == QFileInfo(path).absoluteFilePath())
                return document;
        }
        return nullptr;
    }

    /// An item of no area, bound to a tab, whose record has an id of its own.
    static KVelkaWorkAreaItem* itemOf(KVelkaSubPage* subPage, const QString& recordId)
    {
        auto* item = documentItem(recordId);
        item->attach(subPage);
        return item;
    }
};

TEST_F(WorkAreaItemTest, AnItemTakesTheIdOfItsTabWhileItHasOne)
{
    KVelkaQorSubPage* tab = openTab(window(), "a.txt");
    ASSERT_TRUE(tab);
    tab->setWorkAreaItemId("from the tab");
    KVelkaWorkAreaItem* item = itemOf(tab, "from the record");
    EXPECT_EQ(item->getItemId(), "from the tab");
    item->attach(nullptr);
    EXPECT_EQ(item->getItemId(), "from the record");
}

TEST_F(WorkAreaItemTest, ARebindingLeavesNothingConnectedToTheFormerTab)
{
    KVelkaQorSubPage* first = openTab(window(), "a.txt");
    KVelkaQorSubPage* second = openTab(window(), "b.txt");
    ASSERT_TRUE(first && second);
    KVelkaWorkAreaItem* item = itemOf(first, "1");
    item->attach(first);
    QSignalSpy changes(item, &KVelkaWorkAreaItem::persistCache);

    emit first->windowTitleChanged("renamed");
    EXPECT_EQ(changes.count(), 1) << "binding the same tab twice connects it once";

    item->attach(second);
    emit first->windowTitleChanged("renamed again");
    emit first->sigDocPathChanged();
    EXPECT_EQ(changes.count(), 1);
    emit second->sigDocPathChanged();
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(WorkAreaItemTest, OnlyASuccessfulSaveAsksForAWrite)
{
    KVelkaQorSubPage* tab = openTab(window(), "notes/report.txt");
    ASSERT_TRUE(tab);
    KVelkaWorkAreaItem* item = itemOf(tab, "1");
    QSignalSpy changes(item, &KVelkaWorkAreaItem::persistCache);

    emit tab->afterSave(false, tab->getDocPath());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(item->getRecoverItem().filePath, tab->getDocPath()) << "the record is refreshed all the same";
    EXPECT_EQ(item->getRecoverItem().title, "report.txt");

    emit tab->afterSave(true, tab->getDocPath());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(WorkAreaItemTest, ATabInAnotherWindowThanItsAreaHasNoRecordedPosition)
{
    KVelkaMainWindow* first = window();
    KVelkaMainWindow* other = application().createMainWindow();
    KVelkaQorSubPage* here = openTab(first, "here.txt");
    KVelkaQorSubPage* there = openTab(other, "there.txt");
    ASSERT_TRUE(here && there);
    // A hidden area of the first window.
    KVelkaWorkArea* area = newArea();
    manager().getWorkAreas(first)->addWorkArea(area);
    ASSERT_EQ(area->getMainWindow(), first);

    for (const auto& [tab, expectPosition] : {std::pair{here, true}, std::pair{there, false}}) {
        KVelkaWorkAreaItem* item = itemOf(tab, "1");
        area->addItem(item, /*pending=*/false);
        item->onQueryDocInfoUpdated();
        EXPECT_EQ(item->getRecoverItem().tabIndex >= 0, expectPosition) << tab->getDocPath().toStdString();
        area->removeItemObject(item);
    }
}

TEST_F(WorkAreaItemTest, AClosedTabIsRecentlyClosedUnlessItsWindowRecordKeepsItOrItIsNotSaved)
{
    struct Case
    {
        const char* name;
        bool residualSaved;
        bool saveStatus;
        bool recentlyClosed;
    };
    for (const Case& c : {Case{"kept.txt", false, true, true}, Case{"in window record.txt", true, true, false},
                          Case{"not saved.txt", false, false, false}}) {
        KVelkaQorSubPage* tab = openTab(window(), c.name);
        ASSERT_TRUE(tab);
        const QString recordId = QString("record of ") + c.name;
        QPointer<KVelkaWorkAreaItem> item = itemOf(tab, recordId);
        item->setResidualSaved(c.residualSaved);
        item->setSaveStatus(c.saveStatus);

        tab->setForceClose(true);
        ASSERT_TRUE(tab->tryClose());
        ASSERT_TRUE(waitUntil([&] { return !item->getSubPage(); }));
        EXPECT_EQ(manager().getRefResidualItems().contains(recordId), c.recentlyClosed) << c.name;
    }
}

TEST_F(WorkAreaItemTest, TimesOfAnItemWithoutRecordedCloseFallBackToItsLastUse)
{
    KVelkaWorkAreaItem* item = documentItem("1");
    const qint64 created = item->getLastAccessTime();
    item->setLastAccessTime(0);
    item->setLastAccessTime(-5);
    EXPECT_EQ(item->getLastAccessTime(), created);
    EXPECT_EQ(item->getLastClosedDateTime(), created);

    item->setLastAccessTime(created + 10);
    KVelkaWorkAreaRecoverItem closed = item->getRecoverItem();
    closed.extendMap.insert("lastClosedDateTime", QString("1700000000123"));
    item->setRecoverItem(closed);
    EXPECT_EQ(item->getLastAccessTime(), created + 10);
    EXPECT_EQ(item->getLastClosedDateTime(), 1'700'000'000'123);
}

TEST_F(WorkAreaItemTest, ADelayedUpdateArrivesFromTheEventLoop)
{
    KVelkaWorkAreaItem* item = documentItem("1");
    QSignalSpy updated(item, &KVelkaWorkAreaItem::delayUpdateCacheFinished);
    item->postDelayUpdateEvent();
    EXPECT_EQ(updated.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return updated.count() == 1; }));
    EXPECT_EQ(updated.first().first().toString(), "1");
}

} // namespace
