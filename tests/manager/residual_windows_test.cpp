#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr qint64 kDay = qint64{24} * 60 * 60 * 1000;

void setPanel(const char* key, const QVariant& value)
{
    plx::config::setValue(QStringLiteral("crossTerminalPanel/") + key, value);
}

QStringList fileNames(const QList<KVelkaWorkAreaRecoverItem>& records)
{
    QStringList names;
    for (const auto& record : records)
        names.append(QFileInfo(record.filePath).fileName());
    return names;
}

/// The items a record holds below one area group, in stored order.
QList<KVelkaWorkAreaRecoverItem> storedItems(ISyncSettingsController* controller, const QString& areaGroup)
{
    QList<KVelkaWorkAreaRecoverItem> items;
    KSyncSettingsGroupGuard area(controller->data(), areaGroup);
    for (const QString& id : controller->data()->childGroups()) {
        KSyncSettingsGroupGuard group(controller->data(), id);
        KVelkaWorkAreaRecoverItem item;
        unSerializeRecoverItem(controller->data(), &item);
        readRecoverItemExtends(controller->data(), controller->data()->childKeys(), &item);
        items.append(item);
    }
    return items;
}

class ResidualWindows : public StartedFrame
{
protected:
    void SetUp() override
    {
        setPanel("openTabManagerPanelEnabled", true);
        setPanel("residualSettingSaveEnabled", true);
        StartedFrame::SetUp();
    }

    void restart()
    {
        TearDown();
        SetUp();
    }

    KVelkaWorkArea* sharedArea() const
    {
        return manager().getResidualWorkArea(manager().getResidualWorkAreaId(manager().getResidualUserId()));
    }

    QList<KVelkaWorkAreaRecoverItem> sharedRecords(int itemType) const
    {
        QList<KVelkaWorkAreaRecoverItem> records;
        if (auto* area = sharedArea()) {
            for (const auto& item : area->getItems()) {
                if (item && item->getRecoverItem().itemType == itemType)
                    records.append(item->getRecoverItem());
            }
        }
        return records;
    }

    ISyncSettingsController* sharedRecord() const
    {
        return manager().getResidualSettings(/*useSettingsUser=*/false, {});
    }

    /// A shared residual area with entries closed that many days ago, newest first.
    KVelkaWorkArea* sharedAreaClosedDaysAgo(const QList<int>& days)
    {
        KVelkaWorkArea* area =
            manager().getUserResidualWorkArea(manager().getResidualUserId(), /*useSettingsUser=*/false);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const int age : days) {
            KVelkaWorkAreaRecoverItem record;
            record.id = QString::number(age);
            record.title = record.id + ".txt";
            record.pageType = KVelkaPluginWidget::pageQor;
            record.filePath = "/docs/" + record.title;
            record.extendMap.insert(RecordKey::kLastClosedDateTime, now - age * kDay - 1000);
            auto* item = KVelkaWorkArea::createItem();
            item->setRecoverItem(record);
            area->addItem(item, /*pending=*/false);
        }
        return area;
    }

    static QStringList ids(KVelkaWorkArea* area)
    {
        QStringList result;
        for (const auto& item : area->getItems()) {
            if (item)
                result.append(item->getRecoverItem().id);
        }
        result.sort();
        return result;
    }
};

TEST_F(ResidualWindows, AClosedWindowKeepsItsTabsInOrderUpToTheLimitWithAnEntry)
{
    setPanel("maxWindowResidualVisibilityNum", 2);
    auto* closing = windowWith({"one.txt", "two.txt", "three.txt"});
    // An area that was saved before outlives its window.
    currentArea(closing)->setNewCreate(false);
    const QString areaId = currentArea(closing)->getUid();

    closeWindow(closing);

    const auto entries = sharedRecords(1);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().title, "one.txt");
    EXPECT_EQ(entries.first().itemCount, 2);
    const QString residualId = entries.first().id;

    auto* windowRecord = manager().getResidualSettings(/*useSettingsUser=*/false, residualId);
    const auto stored = storedItems(windowRecord, residualId);
    EXPECT_THAT(fileNames(stored), UnorderedElementsAre("one.txt", "two.txt"));
    for (const auto& item : stored)
        EXPECT_EQ(item.relativeWorkAreaId(), residualId);
    ASSERT_TRUE(waitUntil([&] { return !storedItems(sharedRecord(), sharedArea()->getUid()).isEmpty(); }));
    EXPECT_EQ(storedItems(sharedRecord(), sharedArea()->getUid()).first().id, residualId);

    // Bound to a window again, the area is an ordinary one: it writes to "workarea", all its tabs included.
    KVelkaWorkArea* area = manager().getWorkArea(areaId);
    ASSERT_TRUE(area);
    auto* other = windowWith({"four.txt"});
    manager().getWorkAreas(other)->addWorkArea(area);
    EXPECT_FALSE(area->isResidual());
    EXPECT_TRUE(area->getResidualCfgId().isEmpty());
    area->serializeToSettings();
    EXPECT_THAT(fileNames(storedItems(manager().getWorkAreaSettings(), areaId)),
                UnorderedElementsAre("one.txt", "two.txt", "three.txt"));
}

TEST_F(ResidualWindows, AWindowWithOneDocumentLeavesItAsASingleClosedTab)
{
    // A new window's area goes with the window; a saved one stays. The tab is kept either way.
    for (const bool newArea : {true, false}) {
        SCOPED_TRACE(newArea);
        const QString name = newArea ? "new.txt" : "saved.txt";
        auto* closing = windowWith({name});
        currentArea(closing)->setNewCreate(newArea);

        closeWindow(closing);

        EXPECT_THAT(sharedRecords(1), IsEmpty());
        ASSERT_TRUE(waitUntil([&] { return fileNames(sharedRecords(0)).contains(name); }));
    }
}

TEST_F(ResidualWindows, TheLastWindowOfAnAutoRecoveringRunWritesNoRecord)
{
    openDocuments({writeDocument("a.txt"), writeDocument("b.txt")});
    for (const bool autoRecover : {true, false}) {
        SCOPED_TRACE(autoRecover);
        manager().setAutoRecoverDefaultWorkArea(autoRecover);
        manager().saveWindowResidualCfgFile(window(), /*isLast=*/true);
        EXPECT_EQ(sharedRecords(1).size(), autoRecover ? 0 : 1);
    }
}

TEST_F(ResidualWindows, ACancelledWindowCloseChangesNothing)
{
    auto* closing = windowWith({"kept.txt", "locked.txt", "dirty.txt"});
    auto* locked = subPageOf(closing, temporaryPath("documents/locked.txt"));
    locked->getTab()->setLock(true);
    KVelkaWorkArea* area = currentArea(closing);
    KVelkaWorkAreaItem* lockedItem = area->getItem(locked->getWorkAreaItemId());
    lockedItem->onQueryDocInfoUpdated();
    ASSERT_TRUE(lockedItem->getRecoverItem().bLock);
    auto* dirty = qobject_cast<KVelkaQorSubPage*>(subPageOf(closing, temporaryPath("documents/dirty.txt")));
    ASSERT_TRUE(waitUntil([&] { return dirty->state() == KVelkaQorSubPage::State::Editing; }));
    dirty->setText("unsaved");
    // The unsaved document asks; the answer is Cancel.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancel.start(10);

    EXPECT_FALSE(closing->close());
    drainEvents();

    EXPECT_TRUE(application().mainWindows().contains(closing));
    EXPECT_THAT(sharedRecords(1), IsEmpty());
    EXPECT_FALSE(area->isResidual());
    EXPECT_TRUE(lockedItem->getSaveStatus());
    // The tabs closed later are single closed tabs again, not the window's.
    auto* kept = subPageOf(closing, temporaryPath("documents/kept.txt"));
    EXPECT_FALSE(manager().removeClosingItem(kept->getWorkAreaItemId()));
}

TEST_F(ResidualWindows, ALockedTabClosedByTheUserReplacesTheEntryOfItsDocument)
{
    const QString path = writeDocument("locked.txt");
    auto* subPage = openDocuments({path}).first();
    const QString itemId = subPage->getWorkAreaItemId();
    KVelkaWorkArea* shared =
        manager().getUserResidualWorkArea(manager().getResidualUserId(), /*useSettingsUser=*/false);

    // The frame closing everything, a move and a reload are not the user letting the document go.
    for (const int mode : {KVelkaSubPage::CloseModeNone, KVelkaSubPage::CloseModeProgram, KVelkaSubPage::CloseModeMove,
                           KVelkaSubPage::CloseModeReload}) {
        subPage->setCloseMode(mode);
        manager().addWorkAreaFixedResidualItem(subPage);
        EXPECT_EQ(shared->getItemCount(), 0) << mode;
    }

    KVelkaWorkAreaRecoverItem earlier;
    earlier.id = "earlier";
    earlier.title = "locked.txt";
    earlier.pageType = subPage->widgetType();
    earlier.filePath = QFileInfo(path).absoluteFilePath();
    auto* entry = KVelkaWorkArea::createItem();
    entry->setRecoverItem(earlier);
    shared->addItem(entry, /*pending=*/false);
    shared->serializeToSettings();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    subPage->setCloseMode(KVelkaSubPage::CloseModeUser);
    manager().addWorkAreaFixedResidualItem(subPage);

    EXPECT_THAT(ids(shared), ElementsAre(itemId));
    EXPECT_EQ(shared->getItem(itemId), entry);
    EXPECT_GE(entry->getRecoverItem().extendMap.value(RecordKey::kLastClosedDateTime).toLongLong(), before);
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedItems(sharedRecord(), shared->getUid());
        return stored.size() == 1 && stored.first().id == itemId;
    }));
}

TEST_F(ResidualWindows, TrimmingKeepsTheNewestEntriesWithinTheAgeLimit)
{
    struct Case
    {
        int maxVisible;
        QStringList kept;
    };
    const Case cases[] = {{2, {"1", "2"}}, {3, {"1", "2", "3"}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxVisible);
        setPanel("maxResidualVisibilityNum", c.maxVisible);
        setPanel("maxResidualDateTimeRange", 30);
        KVelkaWorkArea* area = sharedAreaClosedDaysAgo({1, 2, 40, 3});

        manager().cleanResidualWorkAreaByOverSize();

        EXPECT_EQ(ids(area), c.kept);
        manager().resetResidualWorkAreas();
    }
}

TEST_F(ResidualWindows, OnlyTheOverSizeNoticeTrimsAtWindowClose)
{
    struct Case
    {
        bool notice;
        bool checkOverSize;
        bool trimmed;
    };
    setPanel("maxResidualVisibilityNum", 1);
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.notice << c.checkOverSize);
        KVelkaWorkAreaSettings().setValue("checkoversize", c.checkOverSize);
        if (c.notice)
            manager().notifySettingsFileOverSize();
        KVelkaWorkArea* area = sharedAreaClosedDaysAgo({1, 2});

        closeWindow(windowWith({"a.txt", "b.txt"}));

        // The closed window's entry is the newest one.
        EXPECT_EQ(area->getItemCount(), c.trimmed ? 1 : 3);
        manager().resetResidualWorkAreas();
    }
}

TEST_F(ResidualWindows, ClosingOneWindowKeepsTheAreasOfAnotherOpenWindow)
{
    manager().notifySettingsFileOverSize();
    KVelkaWorkArea* shown = addHiddenArea();
    containerOf(window())->setCurrentWorkArea(shown, /*force=*/false, /*notify=*/true);
    openDocuments({writeDocument("shown.txt")});
    QPointer<KVelkaWorkArea> held = addHiddenArea();
    KVelkaWorkAreaRecoverItem hidden;
    hidden.id = "hidden";
    hidden.pageType = KVelkaPluginWidget::pageQor;
    hidden.filePath = writeDocument("hidden.txt");
    auto* hiddenItem = KVelkaWorkArea::createItem();
    hiddenItem->setRecoverItem(hidden);
    held->addItem(hiddenItem, /*pending=*/false);
    QPointer<KVelkaWorkArea> spare = manager().createWorkArea(/*isDefault=*/false);
    spare->setLoaded(true);
    auto* other = windowWith({"other.txt"});
    application().bringFrontMainWindow(other);
    drainEvents();

    closeWindow(other);

    EXPECT_TRUE(manager().getWorkArea(shown->getUid()));
    EXPECT_TRUE(held);
    EXPECT_THAT(shownDocuments(window()), ElementsAre("shown.txt"));
    EXPECT_FALSE(spare) << "an area that no window holds is still dropped";
}

TEST_F(ResidualWindows, LoadingTheSharedRecordRegistersItsFirstNumberedArea)
{
    const QString first = KVelkaWorkAreaHelper::newResidualId();
    const QString second = KVelkaWorkAreaHelper::newResidualId();
    ISyncSettingsData* data = sharedRecord()->data();
    for (const QString& group : {QStringLiteral("letters"), first, second}) {
        KSyncSettingsGroupGuard area(data, group);
        data->setValue("name", group);
    }
    ASSERT_TRUE(manager().getResidualWorkAreaId(manager().getResidualUserId()).isEmpty());

    manager().loadResidualWorkAreas(/*useSettingsUser=*/false, {});

    EXPECT_EQ(manager().getResidualWorkAreaId(manager().getResidualUserId()), first);
    EXPECT_TRUE(manager().getResidualWorkArea(first));
    EXPECT_FALSE(manager().getResidualWorkArea(second));
    EXPECT_FALSE(manager().getResidualWorkArea("letters"));
}

TEST_F(ResidualWindows, FlushingWritesOnlyTheRecordsOfClosedWindows)
{
    auto* store = KSyncSettingsManager::instance();
    const QString windowId = KVelkaWorkAreaHelper::newResidualId();
    QList<ISyncSettingsController*> records;
    for (const QString& appId : {windowId, QStringLiteral("Residual"), QStringLiteral("workarea")}) {
        records.append(store->getUserSettings({}, appId));
        records.last()->data()->setValue("key", "value");
    }

    manager().syncFlushWindowResidualSettings();

    EXPECT_FALSE(store->getPendingSettings().contains(records[0]));
    EXPECT_TRUE(store->getPendingSettings().contains(records[1]));
    EXPECT_TRUE(store->getPendingSettings().contains(records[2]));
}

TEST_F(ResidualWindows, AChangeOfUserLeavesNoAreaOfTheLastUser)
{
    QPointer<KVelkaWorkArea> forceSaved = manager().createWorkArea(/*isDefault=*/false);
    forceSaved->setForceSave(true);
    QPointer<KVelkaWorkArea> shared = sharedAreaClosedDaysAgo({1});
    const QString sharedId = shared->getUid();

    manager().resetAllWorkAreas();
    manager().resetResidualWorkAreas();

    EXPECT_FALSE(forceSaved);
    EXPECT_FALSE(shared);
    EXPECT_THAT(manager().getWorkAreaList(), IsEmpty());
    EXPECT_TRUE(manager().getResidualWorkAreaId(manager().getResidualUserId()).isEmpty());
    EXPECT_NE(sharedAreaClosedDaysAgo({1})->getUid(), sharedId);
}

TEST_F(ResidualWindows, AClosedTabAndAClosedWindowAreThereAfterARestart)
{
    const QString tabPath = writeDocument("tab.txt");
    auto* tab = openDocuments({tabPath}).first();
    ASSERT_TRUE(tab->getTab()->tryClose());
    closeWindow(windowWith({"first.txt", "second.txt"}));
    ASSERT_EQ(sharedRecords(1).size(), 1);
    const QString residualId = sharedRecords(1).first().id;

    restart();

    manager().reloadResidualWorkAreas(/*useSettingsUser=*/false, {});
    ASSERT_TRUE(sharedArea());
    sharedArea()->updateResidualItems(/*useSettingsUser=*/false);
    EXPECT_THAT(fileNames(sharedRecords(0)), ElementsAre("tab.txt"));
    ASSERT_EQ(sharedRecords(1).size(), 1);
    EXPECT_EQ(sharedRecords(1).first().id, residualId);
    EXPECT_EQ(sharedRecords(1).first().itemCount, 2);

    KVelkaWorkArea* closed = manager().createResidualWorkArea(residualId);
    closed->setResidualType(KVelkaWorkArea::WindowResidual);
    closed->ensureLoaded(/*useSettingsUser=*/false, {});
    QList<KVelkaWorkAreaRecoverItem> tabs;
    for (const auto& item : closed->getItems())
        tabs.append(item->getRecoverItem());
    EXPECT_THAT(fileNames(tabs), UnorderedElementsAre("first.txt", "second.txt"));
}

TEST_F(ResidualWindows, ACrashWritesTheClosedDocumentsAtOnce)
{
    const QString path = writeDocument("crash.txt");
    ASSERT_TRUE(openDocuments({path}).first()->getTab()->tryClose());
    ASSERT_TRUE(waitUntil([&] { return sharedRecords(0).size() == 1; }));
    const QString file = manager().getResidualCfgFilePath("residual");

    // No turn of the event loop: the process is going down.
    manager().notifyOnCrash();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("crash.txt"));
}

} // namespace
