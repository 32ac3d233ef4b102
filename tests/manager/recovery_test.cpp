#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/backup_manager.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "runtime/dirs.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDir>
#include <QSignalSpy>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kRecent = 10;
constexpr int kOld = 3600;

} // namespace

using MainWindows = FrameRun;

TEST_F(MainWindows, FirstWindowShowsTheDefaultAreaAndEachFurtherOneANewArea)
{
    KVelkaMainWindow* first = start();
    KVelkaWorkArea* defaultArea = currentArea(first);
    ASSERT_TRUE(defaultArea);
    EXPECT_TRUE(defaultArea->isDefault());
    // The cross-device panel speaks of work windows.
    EXPECT_EQ(defaultArea->getData().name, "Default Work Window");
    EXPECT_EQ(defaultArea->getData().deviceType, "PC");

    KVelkaMainWindow* second = newWindow();
    KVelkaWorkArea* further = currentArea(second);
    ASSERT_TRUE(further);
    EXPECT_NE(further, defaultArea);
    EXPECT_FALSE(further->isDefault());
    EXPECT_TRUE(further->isNewCreate());
    EXPECT_EQ(further->getData().name, "New Work Window1");
    EXPECT_EQ(manager().getWorkArea(further->getUid()), further);
    EXPECT_EQ(currentArea(newWindow())->getData().name, "New Work Window2");
}

TEST_F(MainWindows, WithoutTheCrossDeviceFeatureTheAreasAreNamedWorkAreas)
{
    plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", false);
    KVelkaMainWindow* first = start();
    EXPECT_EQ(currentArea(first)->getData().name, "Default Work Area");
    EXPECT_TRUE(currentArea(newWindow())->getData().name.startsWith("Work Area"));
}

TEST_F(MainWindows, SingleDocumentWindowGetsNoWorkArea)
{
    application().startupInfo()->setHeaderBarMode(KVelkaHeaderBarBase::SingleDocumentMode);
    KVelkaMainWindow* window = start();
    ASSERT_TRUE(window);
    EXPECT_FALSE(containerOf(window));
    EXPECT_FALSE(manager().isInitialized());
}

TEST_F(MainWindows, AreasCountAsRecentOnlyWhenShownByThatProcessWithinTenMinutes)
{
    start();
    ISyncSettingsData* record = workAreaRecord();
    const QString pid = "4242";
    storeArea(record, storedArea("101", pid, kRecent));
    storeArea(record, storedArea("102", pid, kRecent), {}, /*visible=*/false);
    storeArea(record, storedArea("103", "4243", kRecent));
    storeArea(record, storedArea("104", pid, 600));
    storeArea(record, storedArea("105", pid, 599));
    storeArea(record, storedArea("106", pid, -100));

    EXPECT_THAT(manager().getRecentWorkAreaIdsOfPid(pid), ElementsAre("101", "105"));
    EXPECT_THAT(manager().getRecentWorkAreaIdsOfPid({}), IsEmpty());
}

// After a crash: which of the stored areas X, Y, Z come back, and in which windows.
struct CrashCase
{
    const char* name;
    QStringList recent;          ///< of X, Y, Z: those that the crashed run showed just before it ended
    const char* lastActive;      ///< one of X, Y, Z, or "abc" for a recent group that names no area
    QStringList expectedWindows; ///< the area each window shows, in the order of the windows; "default" for a new one
};

class CrashRecovery : public FrameRun, public testing::WithParamInterface<CrashCase>
{
};

TEST_P(CrashRecovery, BringsBackTheAreasTheCrashedRunShowed)
{
    const CrashCase& scene = GetParam();
    const QString pid = leaveCrashedRun();
    const QMap<QString, QString> ids{
        {"X", storedAreaId(1)}, {"Y", storedAreaId(2)}, {"Z", storedAreaId(3)}, {"abc", "abc"}};
    ISyncSettingsData* record = workAreaRecord();
    for (const QString name : {"X", "Y", "Z", "abc"}) {
        if (name == "abc" && !scene.recent.contains(name))
            continue;
        const QString document = writeDocument(name + ".txt");
        // As the crashed run left it: the document was the area's active one.
        KVelkaWorkAreaData area = storedArea(ids[name], pid, scene.recent.contains(name) ? kRecent : kOld);
        area.activeItemId = ids[name] + "1";
        area.activeItemName = name + ".txt";
        storeArea(record, area, {storedDocument(ids[name] + "1", document, 0)});
    }
    storeLastActiveArea(ids[scene.lastActive]);

    start();
    const int count = scene.expectedWindows.size();
    ASSERT_TRUE(waitUntil([&] { return windows().size() == count; })) << windows().size() << " windows";
    drainEvents();
    QStringList shown;
    for (KVelkaMainWindow* window : windows()) {
        KVelkaWorkArea* area = currentArea(window);
        shown.append(!area ? "none" : area->isDefault() ? "default" : ids.key(area->getUid(), area->getUid()));
    }
    EXPECT_EQ(shown, scene.expectedWindows);

    // Each area brought back is stored again as this run's, so that a second crash brings it back once more.
    const QString thisRun = QString::number(QCoreApplication::applicationPid());
    const auto storedAsThisRun = [&] {
        for (KVelkaMainWindow* window : windows()) {
            KVelkaWorkArea* area = currentArea(window);
            if (!area || area->isDefault())
                continue;
            KSyncSettingsGroupGuard group(record, area->getUid());
            if (record->value("pid") != thisRun)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(storedAsThisRun));
}

INSTANTIATE_TEST_SUITE_P(Scenes, CrashRecovery,
                         testing::Values(CrashCase{"RecentAreasButNotTheLastActive", {"X", "Y"}, "Z", {"X", "Y"}},
                                         CrashCase{"RecentAreasAndTheLastActive", {"X", "Z"}, "Z", {"X", "Z"}},
                                         CrashCase{"NoRecentArea", {}, "Z", {"Z"}},
                                         // The window must not stay without an area when the recent groups name none.
                                         CrashCase{"RecentGroupsNameNoArea", {"abc"}, "Z", {"default"}}),
                         [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindows, ADocumentThatTwoCrashedAreasNameComesBackOnce)
{
    const QString pid = leaveCrashedRun();
    const QString shared = writeDocument("shared.txt");
    const QString firstId = storedAreaId(1);
    const QString secondId = storedAreaId(2);
    ISyncSettingsData* record = workAreaRecord();
    storeArea(record, storedArea(firstId, pid, kRecent), {storedDocument(firstId + "1", shared, 0)});
    storeArea(record, storedArea(secondId, pid, kRecent),
              {storedDocument(secondId + "1", shared, 0), storedDocument(secondId + "2", writeDocument("own.txt"), 1)});

    start();
    const auto allShown = [&] {
        QStringList shown;
        for (KVelkaMainWindow* window : windows())
            shown += shownDocuments(window);
        shown.sort();
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return windows().size() == 2 && allShown().contains("own.txt"); }));
    drainEvents();

    EXPECT_THAT(allShown(), ElementsAre("own.txt", "shared.txt"));
    // Only one of the two records still names it: the next crash brings it back once again.
    const auto naming = [&] {
        int count = 0;
        for (const QString& id : {firstId, secondId})
            count += int(storedItemIds(manager().getWorkArea(id)).contains(id + "1"));
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return naming() == 1; })) << naming();
}

TEST_F(MainWindows, DocumentsOpenBeforeAnUpdateComeBackInTheirOrder)
{
    const QString first = writeDocument("report.txt");
    const QString second = writeDocument("notes.txt");
    KVelkaBackupManager(QDir(plx::dirs::dedivoHome()).filePath("backup"))
        .saveOpenFilesBeforeUpdate({{"qor", {first, second}}});

    KVelkaMainWindow* window = start();
    ASSERT_TRUE(waitUntil([&] { return shownDocuments(window).size() == 2; }));
    EXPECT_THAT(shownDocuments(window), ElementsAre("report.txt", "notes.txt"));
    KVelkaWorkArea* area = currentArea(window);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->isDefault());
    QList<int> tabIndexes;
    for (const auto& item : area->getItems())
        tabIndexes.append(item->getRecoverItem().tabIndex);
    std::sort(tabIndexes.begin(), tabIndexes.end());
    EXPECT_THAT(tabIndexes, ElementsAre(1, 2));
}

TEST_F(MainWindows, RecoverNoticeWithoutALastActiveAreaBindsNothing)
{
    start();
    manager().setEnableCreateWorkArea(false);
    KVelkaMainWindow* window = newWindow();
    manager().setEnableCreateWorkArea(true);
    workAreaRecord()->remove(RecordKey::kLastActiveWorkAreaId);
    setPluginSetting(RecordKey::kLastActiveWorkAreaId, QString());

    EXPECT_TRUE(manager().notifyMainWindowRecover(window));
    EXPECT_FALSE(currentArea(window));
}

TEST_F(MainWindows, LastActiveAreaComesBackWithItsDocumentsWhenAutoRecoverIsOn)
{
    setAutoRecover(true);
    const QString id = storedAreaId(1);
    storeArea(
        workAreaRecord(), storedArea(id),
        {storedDocument(id + "1", writeDocument("a.txt"), 1), storedDocument(id + "2", writeDocument("b.txt"), 2)});
    storeLastActiveArea(id);

    KVelkaMainWindow* window = start();
    EXPECT_EQ(currentAreaId(window), id);
    EXPECT_TRUE(waitUntil([&] {
        return shownDocuments(window) == QStringList{"a.txt", "b.txt"};
    })) << shownDocuments(window).join(", ").toStdString();
}

TEST_F(MainWindows, SavedActiveAreaKeepsItsRecordWhenTheActiveRecordLacksIt)
{
    setAutoRecover(true);
    setPluginSetting("saveActivedWorkArea", true);
    const QString id = storedAreaId(1);
    storeArea(workAreaRecord(), storedArea(id), {storedDocument(id + "1", writeDocument("a.txt"), 1)});
    setPluginSetting(RecordKey::kLastActiveWorkAreaId, id);
    activeRecord()->clear();

    KVelkaMainWindow* window = start();
    KVelkaWorkArea* area = currentArea(window);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->getUid(), id);
    EXPECT_EQ(area->getData().name, "Area " + id);
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(window) == QStringList{"a.txt"}; }));
}

// Stored groups that may not become areas, whether the areas are loaded or brought in step with another writer.
class StoredGroups : public FrameRun, public testing::WithParamInterface<bool>
{
};

TEST_P(StoredGroups, OnlyNumberedGroupsThatWereNotRemovedBecomeAreas)
{
    start();
    KVelkaWorkArea* removed = manager().createWorkArea(/*isDefault=*/false);
    const QString removedId = removed->getUid();
    manager().deleteWorkArea(removed);
    const QString goodId = storedAreaId(7);
    ISyncSettingsData* record = workAreaRecord();
    storeArea(record, storedArea("notanumber"));
    storeArea(record, storedArea(removedId));
    storeArea(record, storedArea(goodId));

    if (GetParam())
        manager().syncWorkAreasFromSettings();
    else
        manager().reloadWorkAreas();

    EXPECT_FALSE(manager().getWorkArea("notanumber"));
    EXPECT_FALSE(manager().getWorkArea(removedId));
    EXPECT_TRUE(manager().getWorkArea(goodId));
}

INSTANTIATE_TEST_SUITE_P(Loaders, StoredGroups, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "VersionChange" : "Load";
});

TEST_F(MainWindows, ClosingAWindowKeepsTheEmptyAreaShownInAnother)
{
    start();
    KVelkaMainWindow* staying = newWindow();
    const QString shownId = currentAreaId(staying);
    KVelkaWorkArea* hidden = manager().createWorkArea(/*isDefault=*/false);
    containerOf(staying)->addWorkArea(hidden);
    const QString hiddenId = hidden->getUid();
    QPointer<KVelkaMainWindow> closing = newWindow();
    const QString closingId = currentAreaId(closing);

    closing->close();
    ASSERT_TRUE(waitUntil([&] { return !closing; }));
    manager().deleteUnusedWorkAreas();

    EXPECT_TRUE(manager().getWorkArea(shownId));
    EXPECT_EQ(currentAreaId(staying), shownId);
    EXPECT_FALSE(manager().getWorkArea(closingId));
    EXPECT_FALSE(manager().getWorkArea(hiddenId));
}

TEST_F(MainWindows, CancelledRemovalOfAShownAreaKeepsItWithItsWindow)
{
    KVelkaMainWindow* window = start();
    const QString path = writeDocument("draft.txt");
    auto* document = qobject_cast<KVelkaQorSubPage*>(openDocuments({path}, window).value(0));
    ASSERT_TRUE(document);
    document->setText("unsaved words");
    KVelkaWorkArea* area = currentArea(window);
    QSignalSpy closeFinished(area, &KVelkaWorkArea::docloseFinished);

    // The window asks whether to save the draft; the user cancels.
    SavePromptAnswer cancel(QMessageBox::Cancel);
    EXPECT_TRUE(KVelkaWorkAreaFace::removeWorkArea(area->getUid()));
    ASSERT_TRUE(waitUntil([&] { return closeFinished.count() == 1; }));
    drainEvents();

    EXPECT_EQ(manager().getWorkArea(area->getUid()), area);
    EXPECT_FALSE(area->isDoClosing());
    EXPECT_EQ(windows(), QList<KVelkaMainWindow*>{window});
    EXPECT_EQ(currentArea(window), area);
    EXPECT_EQ(document->text(), "unsaved words");
    EXPECT_EQ(cancel.answered(), 1);
}
