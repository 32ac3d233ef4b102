#include "workarea/work_area.h"

#include "frame/plugin_widget.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

#include <gmock/gmock.h>

using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

using Keys = QMap<QString, QString>;

Keys document(const QString& id, const Keys& extra = {})
{
    Keys keys{{"id", id}, {"title", id + ".txt"}, {"pageType", "pageQor"}, {"filePath", "/tmp/" + id + ".txt"}};
    keys.insert(extra);
    return keys;
}

QStringList itemIds(KVelkaWorkArea* area)
{
    QStringList ids;
    for (const auto& item : area->getItems())
        ids.append(item->getItemId());
    return ids;
}

class WorkAreaLoadingTest : public StartedFrame
{
protected:
    KVelkaWorkAreaRecoverItem recordOf(KVelkaWorkArea* area, const QString& id)
    {
        auto* item = area->getItem(id);
        return item ? item->getRecoverItem() : KVelkaWorkAreaRecoverItem();
    }

    const QString id = KVelkaWorkAreaHelper::newResidualId();
};

TEST_F(WorkAreaLoadingTest, EachStoredItemKeepsItsOwnExtensionValues)
{
    storeGroups(id, {{"1", document("1")},
                     {"2", document("2", {{"extend_fileId", "cloud-2"}})},
                     {"3", document("3", {{"extend_url", "https://example.org/3"}})}});
    const std::vector<std::pair<const char*, void (*)(KVelkaWorkArea*)>> loaders{
        {"first load", [](KVelkaWorkArea* area) { area->ensureLoaded(false, {}); }},
        {"reload", [](KVelkaWorkArea* area) { area->loadFromSettings(); }},
    };
    for (const auto& [name, load] : loaders) {
        KVelkaWorkArea* area = manager().createWorkArea(id);
        load(area);
        ASSERT_THAT(itemIds(area), UnorderedElementsAre("1", "2", "3")) << name;
        EXPECT_THAT(recordOf(area, "1").extendMap.keys(), IsEmpty()) << name;
        EXPECT_EQ(recordOf(area, "2").extendMap.value("fileId"), "cloud-2") << name;
        EXPECT_EQ(recordOf(area, "3").extendMap.value("url"), "https://example.org/3") << name;
        EXPECT_FALSE(recordOf(area, "3").extendMap.contains("fileId")) << name;
        delete area;
    }
}

TEST_F(WorkAreaLoadingTest, AReloadFollowsTheRecordThatAnotherWriterLeft)
{
    KVelkaWorkArea* area = manager().createWorkArea(id);
    area->setLoaded(true);
    for (const char* item : {"1", "2", "3"})
        area->addItem(documentItem(item), /*pending=*/false);
    QPointer<KVelkaWorkAreaItem> elsewhere = documentItem("5");
    KVelkaWorkArea* other = newArea();
    other->addItem(elsewhere, /*pending=*/false);
    // The other writer closed 2 and 3, showed 3 last, opened 4 and took 5 over.
    storeGroups(id, {{"1", document("1")}, {"4", document("4")}, {"5", document("5")}}, {{"activeItemId", "3"}});

    area->loadFromSettings();
    EXPECT_THAT(itemIds(area), UnorderedElementsAre("1", "3", "4", "5")) << "the tab shown last stays";
    EXPECT_EQ(area->getItem("5"), elsewhere) << "a live item moves rather than being copied";
    EXPECT_FALSE(other->containsItem("5"));
    EXPECT_TRUE(area->isLoaded());
    EXPECT_FALSE(area->isDirty());
}

TEST_F(WorkAreaLoadingTest, AGroupThatNamesNoAreaGivesAClosingAreaWithoutItems)
{
    storeGroups("notes", {{"1", document("1")}});
    KVelkaWorkArea* area = manager().createWorkArea(QStringLiteral("notes"));
    area->ensureLoaded(false, {});
    EXPECT_TRUE(area->isLoaded());
    EXPECT_TRUE(area->isDoClosing());
    EXPECT_EQ(area->getItemCount(), 0);
}

TEST_F(WorkAreaLoadingTest, RecordsThatNameNoDocumentLeaveTheStore)
{
    storeGroups(id, {{"no id", Keys{{"title", "lost.txt"}, {"pageType", "pageQor"}}},
                     {"no type", Keys{{"id", "7"}, {"title", "lost.txt"}}},
                     {"window", Keys{{"title", "a closed window"}, {"itemType", "1"}}},
                     {"1", document("1")}});
    KVelkaWorkArea* area = manager().createWorkArea(id);
    area->ensureLoaded(false, {});
    EXPECT_THAT(itemIds(area), UnorderedElementsAre("1", QString())) << "a window entry needs no id";
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("window", "1"));
    EXPECT_FALSE(area->isDoClosing());

    const QString emptyId = KVelkaWorkAreaHelper::newResidualId();
    storeGroups(emptyId, {{"no id", Keys{{"title", "lost.txt"}, {"pageType", "pageQor"}}}});
    KVelkaWorkArea* empty = manager().createWorkArea(emptyId);
    empty->ensureLoaded(false, {});
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_TRUE(empty->isDoClosing()) << "an area left without documents is neither shown nor written";
}

TEST_F(WorkAreaLoadingTest, ADefaultAreaAlwaysGetsTheDefaultName)
{
    storeGroups(id, {{"1", document("1")}}, {{"isDefault", "1"}, {"name", "Renamed elsewhere"}});
    KVelkaWorkArea* area = manager().createWorkArea(id);
    area->ensureLoaded(false, {});
    EXPECT_EQ(area->getData().name, manager().createWorkAreaName(true));
}

TEST_F(WorkAreaLoadingTest, AChangeMadeBeforeTheFirstLoadIsStillWritten)
{
    switchResidualSaving(true);
    storeGroups(id, {{"1", document("1")}}, {}, manager().getResidualSettings(/*useSettingsUser=*/false, {}));
    KVelkaWorkArea* residual = residualArea(id);
    residual->addItem(documentItem("2"), /*pending=*/false); // a tab closed just now
    ASSERT_TRUE(residual->isDirty());

    residual->ensureLoaded(false, {});
    EXPECT_TRUE(residual->isDirty());
    ASSERT_TRUE(waitForWrite(residual));
    EXPECT_THAT(storedItemIds(residual), UnorderedElementsAre("1", "2"));
}

TEST_F(WorkAreaLoadingTest, ABackupCopiesTheDocumentsOnlyInNormalMode)
{
    KVelkaWorkArea* area = newArea();
    KVelkaWorkAreaRecoverItem web = documentRecord("2");
    web.pageType = KVelkaPluginWidget::pageBrowser;
    auto* webItem = KVelkaWorkArea::createItem();
    webItem->setRecoverItem(web);
    KVelkaWorkAreaRecoverItem pdf = documentRecord("3");
    pdf.pageType = KVelkaPluginWidget::pagePdf;
    auto* pdfItem = KVelkaWorkArea::createItem();
    pdfItem->setRecoverItem(pdf);
    for (auto* item : {documentItem("1"), webItem, pdfItem})
        area->addItem(item, /*pending=*/false);
    area->setActiveItemId("3");

    ASSERT_TRUE(area->backupItems());
    QStringList backups;
    for (const auto& item : area->getBackupItems())
        backups.append(item->getItemId());
    EXPECT_THAT(backups, UnorderedElementsAre("1", "3"));
    EXPECT_EQ(area->getBackupData(), area->getData());

    KVelkaWorkArea* recovering = newArea();
    recovering->addItem(documentItem("4"), /*pending=*/false);
    recovering->setActiveItemId("4");
    recovering->setRecoverMode(KVelkaWorkArea::RecoverPending);
    EXPECT_TRUE(recovering->backupItems());
    EXPECT_THAT(recovering->getBackupItems(), IsEmpty());
    EXPECT_EQ(recovering->getBackupData().activeItemId, "4");

    recovering->setRecoverMode(KVelkaWorkArea::RecoverDone);
    recovering->setRecoverMode(KVelkaWorkArea::RecoverPending);
    EXPECT_EQ(recovering->getRecoverMode(), KVelkaWorkArea::RecoverDone);
    EXPECT_FALSE(recovering->backupItems());
}

TEST_F(WorkAreaLoadingTest, RestoredBackupsBelongToTheAreaAndTheirSavesReachIt)
{
    KVelkaWorkArea* area = manager().createWorkArea(/*isDefault=*/true);
    area->addItem(documentItem("1"), /*pending=*/false);
    ASSERT_TRUE(area->backupItems());
    area->removeItem("1");
    area->setUseBackupItems(true);
    ASSERT_TRUE(waitForWrite(area));
    ASSERT_FALSE(area->isDirty());

    ASSERT_TRUE(area->restoreBackupItems());
    ASSERT_THAT(itemIds(area), UnorderedElementsAre("1"));
    KVelkaWorkAreaItem* restored = area->getItem("1");
    EXPECT_EQ(restored->getWorkArea(), area);
    EXPECT_FALSE(area->isDirty()) << "bringing the backups back is no change";
    EXPECT_THAT(area->getBackupItems(), IsEmpty());

    emit restored->persistCache();
    EXPECT_TRUE(area->isDirty());
    EXPECT_FALSE(area->restoreBackupItems()) << "nothing is left to restore";
}

} // namespace
