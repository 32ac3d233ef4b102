/*
 * Tests how closed documents and windows are kept as residual entries, in memory and in the stored
 * settings, and how reopening, duplicate checks and removal take them out again. The fixture
 * starts the frame with both panel settings on and reaches the residual user's shared area through
 * the manager. Tests either close real tabs or build records by hand and put them straight into an
 * area, then compare the area's items with the groups in its settings record. Delayed writes are
 * polled for with waitUntil, while direct loads and removals are checked at once. Records, areas
 * and the ref-free item table all hang on the same manager, so item ids link the checks together.
 */
#include "manager/frame_run.h"

#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab.h"
#include "manager/settings_wrapper.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QFileInfo>

using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Close times are in milliseconds, so one hour is 3,600,000. The braces make the first factor 64
// bits wide, and the whole product is then computed in qint64.
constexpr qint64 kHour = qint64{60} * 60 * 1000;

void setPanel(const char* key, const QVariant& value)
{
    plx::config::setValue(QStringLiteral("crossTerminalPanel/") + key, value);
}

// Builds a document record from its path: "/docs/a.txt" gives the title "a.txt" and the suffix
// "txt". A closedAt of 0 leaves out both the close time and the residual mark, which gives a
// record of a document that is not marked as closed.
KVelkaWorkAreaRecoverItem document(const QString& id, const QString& path, qint64 closedAt = 0)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = id;
    record.title = QFileInfo(path).fileName();
    record.suffix = QFileInfo(path).suffix();
    record.pageType = KVelkaPluginWidget::pageQor;
    record.filePath = path;
    if (closedAt) {
        record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt);
        record.extendMap.insert(RecordKey::kIsResidual, true);
    }
    return record;
}

// Stands for a whole closed window: itemType 1 with a tab count and no file path. Its id doubles
// as the id of the residual area that holds the window's tabs, which is how the count-down test
// ties the two together.
KVelkaWorkAreaRecoverItem windowEntry(const QString& id, int count, const QString& title, qint64 closedAt)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = id;
    record.title = title;
    record.itemType = 1;
    record.itemCount = count;
    record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt);
    return record;
}

// Puts a record into an area directly, without going through a tab close, so a test can choose the
// id and the close time itself.
KVelkaWorkAreaItem* addEntry(KVelkaWorkArea* area, const KVelkaWorkAreaRecoverItem& record)
{
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(record);
    area->addItem(item, /*pending=*/false);
    return item;
}

// Empty slots in the item list are skipped, so the result names only items that still exist.
QStringList recordIds(KVelkaWorkArea* area)
{
    QStringList ids;
    for (const auto& item : area->getItems()) {
        if (item)
            ids.append(item->getRecoverItem().id);
    }
    return ids;
}

/// The item groups that a residual record holds for an area.
QStringList storedIds(ISyncSettingsController* controller, const QString& areaGroup)
{
    KSyncSettingsGroupGuard group(controller->data(), areaGroup);
    return controller->data()->childGroups();
}

KVelkaWorkAreaRecoverItem storedItem(ISyncSettingsController* controller, const QString& areaGroup,
                                     const QString& itemId)
{
    // The guard keeps the area's group open for this scope, and the item's group is opened inside
    // it. Both reads below depend on that nesting, because childKeys lists the keys of the group
    // that is open at that moment.
    KSyncSettingsGroupGuard group(controller->data(), areaGroup);
    group.beginGroup(itemId);
    KVelkaWorkAreaRecoverItem item;
    unSerializeRecoverItem(controller->data(), &item);
    readRecoverItemExtends(controller->data(), controller->data()->childKeys(), &item);
    return item;
}

class ResidualItems : public StartedFrame
{
protected:
    void SetUp() override
    {
        // Both settings go in before the base set-up, so the frame already starts with the panel
        // and the saving of closed documents switched on.
        setPanel("openTabManagerPanelEnabled", true);
        setPanel("residualSettingSaveEnabled", true);
        StartedFrame::SetUp();
    }

    // Only looks the area up, from user to area id to area. The result can be null while nothing
    // has been closed yet; makeSharedArea is the call for tests that need the area to exist.
    KVelkaWorkArea* sharedArea() const
    {
        return manager().getResidualWorkArea(manager().getResidualWorkAreaId(manager().getResidualUserId()));
    }

    // A null area yields an empty list, so a wait can poll this before the first close has made
    // the area.
    QList<KVelkaWorkAreaItem*> sharedItems() const
    {
        QList<KVelkaWorkAreaItem*> items;
        if (auto* area = sharedArea()) {
            for (const auto& item : area->getItems()) {
                if (item)
                    items.append(item);
            }
        }
        return items;
    }

    /// A shared residual area of the residual user, as an earlier close made it.
    KVelkaWorkArea* makeSharedArea() const
    {
        return manager().getUserResidualWorkArea(manager().getResidualUserId(), /*useSettingsUser=*/false);
    }

    // The empty second argument selects the user's shared record; passing a window's id there
    // selects the record of that one window instead.
    ISyncSettingsController* sharedRecord() const
    {
        return manager().getResidualSettings(/*useSettingsUser=*/false, {});
    }

    // The fatal assertion returns from this helper only, so a test goes on after a refused close
    // and fails at its own later checks. Draining the events lets work queued by the close run
    // before the caller looks.
    static void closeTab(KVelkaSubPage* subPage)
    {
        ASSERT_TRUE(subPage->getTab()->tryClose());
        drainEvents();
    }
};

TEST_F(ResidualItems, AClosedTabBecomesARecentlyClosedDocumentInTheUsersRecord)
{
    const QString path = writeDocument("closed.txt");
    auto* subPage = openDocuments({path}).first();
    // Taken before the close, so the recorded time can be equal to it but not smaller.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    closeTab(subPage);

    ASSERT_TRUE(waitUntil([&] { return sharedItems().size() == 1; }));
    const KVelkaWorkAreaRecoverItem record = sharedItems().first()->getRecoverItem();
    EXPECT_EQ(record.filePath, path);
    EXPECT_GE(record.extendMap.value(RecordKey::kLastClosedDateTime).toLongLong(), before);
    EXPECT_TRUE(record.extendMap.value(RecordKey::kIsResidual).toBool());
    // The entry appears in memory first and in the settings later, which is why the stored group
    // gets its own wait. Only then is its file path read back.
    ASSERT_TRUE(waitUntil([&] { return storedIds(sharedRecord(), sharedArea()->getUid()).contains(record.id); }));
    EXPECT_EQ(storedItem(sharedRecord(), sharedArea()->getUid(), record.id).filePath, path);
}

TEST_F(ResidualItems, ADocumentClosedAgainReplacesItsEarlierEntry)
{
    const QString path = writeDocument("again.txt");
    closeTab(openDocuments({path}).first());
    ASSERT_TRUE(waitUntil([&] { return sharedItems().size() == 1; }));
    const KVelkaWorkAreaRecoverItem first = sharedItems().first()->getRecoverItem();

    // Opened again, it leaves the list; closed again, it comes back under its first id with the later time.
    auto* reopened = openDocuments({path}).first();
    // There is no wait here: the entry must be off the list by the time openDocuments returns.
    EXPECT_THAT(sharedItems(), IsEmpty());
    closeTab(reopened);

    ASSERT_TRUE(waitUntil([&] { return sharedItems().size() == 1; }));
    const KVelkaWorkAreaRecoverItem second = sharedItems().first()->getRecoverItem();
    EXPECT_EQ(second.id, first.id);
    EXPECT_GE(second.extendMap.value(RecordKey::kLastClosedDateTime).toLongLong(),
              first.extendMap.value(RecordKey::kLastClosedDateTime).toLongLong());
}

// Each case hands over one unattached item by id. A document page and a locked PDF page are taken
// into the shared area, the locked one losing its lock and its place among the fixed items, while
// a start page is left out.
TEST_F(ResidualItems, OnlyDocumentsAreRecordedAndALockedOneComesUnlocked)
{
    struct Case
    {
        int pageType;
        bool locked;
        bool recorded;
    };
    const Case cases[] = {
        {KVelkaPluginWidget::pageQor, false, true},
        {KVelkaPluginWidget::pagePdf, true, true},
        {KVelkaPluginWidget::pageStart, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageType);
        KVelkaWorkAreaRecoverItem record = document(KVelkaWorkAreaHelper::newResidualId(), writeDocument("kind.txt"));
        record.pageType = c.pageType;
        record.bLock = c.locked;
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        // The call under test receives nothing but an id, so the item has to be findable in the
        // manager's ref-free table first.
        manager().getRefFreeItems().insert(record.id, item);
        if (c.locked)
            manager().addFixedItem(record.id, item);

        KVelkaWorkAreaFace::_addResidualItemTo(record.id);

        // The area is tested for null before use, since a record that is turned down need not
        // bring an area into being. The two checks after this one are tied to c.recorded and say
        // nothing about the start page.
        EXPECT_EQ(sharedArea() && sharedArea()->getItem(record.id) == item, c.recorded);
        EXPECT_FALSE(item->getRecoverItem().bLock && c.recorded);
        EXPECT_FALSE(manager().isFixedItemIncluded(record) && c.recorded);
    }
}

TEST_F(ResidualItems, ReopeningADocumentTakesItOffTheListOnlyWhileTheOpenTabPanelIsOn)
{
    for (const bool panelOn : {true, false}) {
        SCOPED_TRACE(panelOn);
        // The passes use different files, so the second one opens a document that is not already
        // open from the first.
        const QString path = writeDocument(panelOn ? "on.txt" : "off.txt");
        KVelkaWorkArea* shared = makeSharedArea();
        auto* entry = addEntry(shared, document(KVelkaWorkAreaHelper::newResidualId(), path, 1));
        // The panel is switched after the entry is in place, so both passes start from the same
        // list and differ only in the setting at the time of opening.
        setPanel("openTabManagerPanelEnabled", panelOn);

        openDocuments({path});

        // With the panel on, the entry leaves the area but its item lives on in the ref-free
        // table, so its id can still be read here. With the panel off, it stays in the area and
        // the table does not get it.
        EXPECT_EQ(shared->getItem(entry->getItemId()) == nullptr, panelOn);
        EXPECT_EQ(manager().getRefFreeItems().contains(entry->getItemId()), panelOn);
    }
}

// Stores nine records, loads the area and expects six. "old" (3 h) loses to "new" (5 h),
// "drive-old" (1 h) to "drive-new" (2 h) and "cloud-old" (1 h) to "cloud-new" (2 h). The window
// entry survives although it shares the title "a.txt" and has the latest time of all.
TEST_F(ResidualItems, TheDuplicateCheckKeepsTheNewestOfEachDocumentOnce)
{
    const QString areaId = KVelkaWorkAreaHelper::newResidualId();
    const QList<KVelkaWorkAreaRecoverItem> stored{
        document("old", "/docs/a.txt", 3 * kHour),
        document("new", "/docs/a.txt", 5 * kHour),
        // The same path under another name is another document; an entry of a closed window is never one.
        [] {
            auto renamed = document("renamed", "/docs/a.txt", 4 * kHour);
            renamed.title = "b.txt";
            return renamed;
        }(),
        windowEntry("window", 2, "a.txt", 9 * kHour),
        // Paths of other systems fold case and slashes; local ones do not.
        [] {
            // Where a backslash is no path separator, the file name derived from this path would
            // be the whole string. The title is therefore set by hand to match that of
            // "drive-new", leaving the spelling of the path as the only difference.
            auto foreign = document("drive-old", "C:\\Docs\\X.txt", 1 * kHour);
            foreign.title = "x.txt";
            return foreign;
        }(),
        document("drive-new", "c:/docs/x.txt", 2 * kHour),
        document("case", "/docs/A.txt", 1 * kHour),
        [] {
            auto cloud = document("cloud-old", "/docs/c1.txt", 1 * kHour);
            cloud.extendMap.insert(RecordKey::kFileId, "f1");
            return cloud;
        }(),
        [] {
            // This pair differs in folder and title and shares only the file id "f1", so the id
            // alone must be enough to make them one document.
            auto cloud = document("cloud-new", "/elsewhere/c2.txt", 2 * kHour);
            cloud.extendMap.insert(RecordKey::kFileId, "f1");
            return cloud;
        }(),
    };
    for (const auto& record : stored) {
        // Everything has to be stored before the area is created and loaded below, because loading
        // is what reads the groups and runs the duplicate check.
        KSyncSettingsGroupGuard group(sharedRecord()->data(), areaId);
        group.beginGroup(record.id);
        serializeRecoverItem(sharedRecord()->data(), &record);
    }

    KVelkaWorkArea* area = manager().createResidualWorkArea(areaId);
    area->ensureLoaded(/*useSettingsUser=*/false, {});

    const QStringList kept{"new", "renamed", "window", "drive-new", "case", "cloud-new"};
    EXPECT_THAT(recordIds(area), UnorderedElementsAreArray(kept));
    // The losers must be gone from the settings as well as from memory, or the next load would
    // bring them back.
    EXPECT_THAT(storedIds(sharedRecord(), areaId), UnorderedElementsAreArray(kept));

    // It runs once per area.
    addEntry(area, document("late", "/docs/a.txt", 1 * kHour));
    area->tryRemoveResidualCfgDuplicateData();
    EXPECT_TRUE(area->getItem("late"));
}

// Removes one record from an area of five entries, once with deletion and once without. Documents
// match by path and page type or by cloud file id, not by record id; window entries match by id. A
// match leaves four entries, no match leaves five.
TEST_F(ResidualItems, RemovingAnEntryMatchesByDocumentAndAWindowEntryById)
{
    struct Case
    {
        const char* name;
        KVelkaWorkAreaRecoverItem record;
        QStringList removed;
    };
    const KVelkaWorkAreaRecoverItem pdf = [] {
        auto record = document("pdf", "/docs/p.pdf", 1);
        record.pageType = KVelkaPluginWidget::pagePdf;
        return record;
    }();
    const Case cases[] = {
        {"window entry", windowEntry("w1", 0, {}, 1), {"w1"}},
        {"same id, other document", document("doc", "/docs/other.txt"), {}},
        {"same path", document("x", "/docs/doc.txt"), {"doc"}},
        {"same path, other page type",
         [] {
             auto record = document("x", "/docs/doc.txt");
             record.pageType = KVelkaPluginWidget::pagePdf;
             return record;
         }(),
         {}},
        {"same cloud file",
         [] {
             auto record = document("x", "/elsewhere/cloud.txt");
             record.extendMap.insert(RecordKey::kFileId, "cloud-file");
             return record;
         }(),
         {"cloud"}},
    };
    for (const Case& c : cases) {
        for (const bool deleteItem : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (deleteItem ? ", deleted" : ", freed"));
            KVelkaWorkArea* area = manager().createResidualWorkArea(KVelkaWorkAreaHelper::newResidualId());
            // QPointer turns null when its item is destroyed, which lets the checks below see a
            // deletion without touching the freed object.
            QHash<QString, QPointer<KVelkaWorkAreaItem>> items;
            // Both window entries carry the title "doc.txt", so a match by title would wrongly
            // take them along with the document.
            for (const auto& record : {windowEntry("w1", 2, "doc.txt", 1), windowEntry("w2", 2, "doc.txt", 1),
                                       document("doc", "/docs/doc.txt", 1), pdf, [] {
                                           auto record = document("cloud", "/docs/cloud.txt", 1);
                                           record.extendMap.insert(RecordKey::kFileId, "cloud-file");
                                           return record;
                                       }()})
                items.insert(record.id, addEntry(area, record));

            const int left = area->removeResidualItem(c.record, {}, deleteItem);

            EXPECT_EQ(left, items.size() - c.removed.size());
            for (auto it = items.begin(); it != items.end(); ++it) {
                const bool removed = c.removed.contains(it.key());
                // An entry that is removed but not deleted must show up in the ref-free table; a
                // deleted one must be in neither place.
                EXPECT_EQ(area->containsItem(it.key()), !removed) << it.key().toStdString();
                EXPECT_EQ(removed && deleteItem, it.value().isNull()) << it.key().toStdString();
                EXPECT_EQ(removed && !deleteItem, manager().getRefFreeItems().contains(it.key()))
                    << it.key().toStdString();
            }
            // Every round uses the same five ids, so items freed in this one would otherwise still
            // be found in the table by the next.
            manager().getRefFreeItems().clear();
        }
    }
}

// The shared area holds one entry for the window, with count 2 and title "a.txt"; the window's own
// area holds the two tabs. Reopening "a.txt" leaves count 1 and title "b.txt", and reopening
// "b.txt" removes the entry from memory and from the settings.
TEST_F(ResidualItems, ReopenedTabsOfAClosedWindowCountItsEntryDownUntilItGoes)
{
    const QString windowId = KVelkaWorkAreaHelper::newResidualId();
    KVelkaWorkArea* shared = makeSharedArea();
    addEntry(shared, windowEntry(windowId, 2, "a.txt", 1));
    KVelkaWorkArea* windowArea = manager().createResidualWorkArea(windowId);
    windowArea->setResidualType(KVelkaWorkArea::WindowResidual);
    QList<KVelkaWorkAreaRecoverItem> tabs;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
        KVelkaWorkAreaRecoverItem record = document(name, "/docs/" + name, 1);
        record.tabIndex = tabs.size();
        // The link from a tab back to its window. Reopening uses it to find the window's area and
        // entry, and then strips it from the item.
        record.extendMap.insert(RecordKey::kRelativeWorkAreaId, windowId);
        addEntry(windowArea, record);
        tabs.append(record);
    }
    // Stores the entry with its count of 2 first, so the later wait for a stored count of 1 can
    // only be met by a new write.
    shared->serializeToSettings();
    KVelkaWorkArea* normal = currentArea();
    auto reopen = [&](const KVelkaWorkAreaRecoverItem& record) {
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        normal->updateWindowResidualItemInfo(item);
        return item;
    };

    auto* first = reopen(tabs[0]);

    EXPECT_FALSE(first->getRecoverItem().extendMap.contains(RecordKey::kRelativeWorkAreaId));
    EXPECT_FALSE(first->getRecoverItem().extendMap.contains(RecordKey::kIsResidual));
    EXPECT_THAT(recordIds(windowArea), UnorderedElementsAre("b.txt"));
    EXPECT_EQ(shared->getItem(windowId)->getRecoverItem().itemCount, 1);
    EXPECT_EQ(shared->getItem(windowId)->getRecoverItem().title, "b.txt");
    // The shorter entry is saved, not only held.
    ASSERT_TRUE(waitUntil([&] { return storedItem(sharedRecord(), shared->getUid(), windowId).itemCount == 1; }));
    EXPECT_EQ(storedItem(sharedRecord(), shared->getUid(), windowId).title, "b.txt");

    reopen(tabs[1]);

    EXPECT_FALSE(shared->containsItem(windowId));
    EXPECT_FALSE(storedIds(sharedRecord(), shared->getUid()).contains(windowId));
}

TEST_F(ResidualItems, OnlyResidualRecordsCanBeDeletedById)
{
    const QString windowId = KVelkaWorkAreaHelper::newResidualId();
    // Writing a value and syncing brings the window's record file into existence. The same is done
    // for the ordinary work-area record below, so both files are there to be deleted or spared.
    manager().getResidualSettings(/*useSettingsUser=*/false, windowId)->data()->setValue("key", "value");
    manager().getResidualSettings(/*useSettingsUser=*/false, windowId)->sync();
    manager().getWorkAreaSettings()->data()->setValue(RecordKey::kLastActiveWorkAreaId, currentArea()->getUid());
    manager().getWorkAreaSettings()->sync();
    // The ordinary record lies beside the residual ones and differs only in its base name, so its
    // path is derived by swapping that part.
    const QString workAreaFile = manager().getResidualCfgFilePath("residual").replace("/residual.", "/workarea.");
    ASSERT_TRUE(QFile::exists(workAreaFile));
    KVelkaWorkArea* area = makeSharedArea();

    // The ids name the ordinary record directly, through the parent folder, and not at all. Each
    // must be refused, with that file left in place.
    for (const QString& id : {QStringLiteral("workarea"), QStringLiteral("../workarea"), QString()})
        EXPECT_FALSE(area->removeResidualUidSetting(id)) << id.toStdString();
    EXPECT_TRUE(QFile::exists(workAreaFile));

    const QString windowFile = manager().getResidualCfgFilePath(windowId);
    ASSERT_TRUE(QFile::exists(windowFile));
    EXPECT_TRUE(area->removeResidualUidSetting(windowId));
    EXPECT_FALSE(QFile::exists(windowFile));
}

TEST_F(ResidualItems, AnAreaKeepsWritingToTheUserItWasMadeFor)
{
    KVelkaWorkArea* area = makeSharedArea();
    const QString firstUser = manager().getResidualUserId();
    // The user changes after the area was made and before anything is written, so the write below
    // has to rely on the user the area remembers.
    manager().getSettingsWrapper()->setResidualUserId("second-user");

    addEntry(area, document(KVelkaWorkAreaHelper::newResidualId(), writeDocument("mine.txt"), 1));
    area->serializeToSettings();

    // Both records are fetched by explicit user name, because the lookups used elsewhere follow
    // the manager's current residual user, which is now the second one.
    auto* own = manager().getResidualSettingsOfUser(firstUser, {});
    auto* other = manager().getResidualSettingsOfUser("second-user", {});
    EXPECT_THAT(storedIds(own, area->getUid()), testing::SizeIs(1));
    EXPECT_THAT(other->data()->childGroups(), IsEmpty());
}

} // namespace
