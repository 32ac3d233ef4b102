#include "workarea/work_area.h"

#include "frame/common_event.h"
#include "frame/main_window.h"
#include "frame/sync_settings.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/signal_merger.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

using WorkAreaTest = StartedFrame;

TEST_F(WorkAreaTest, ABurstOfChangesIsWrittenOnceHalfASecondAfterItsFirst)
{
    KVelkaWorkArea* area = newArea();
    QSignalSpy written(area, &KVelkaWorkArea::dataChanged);
    QElapsedTimer sinceFirstChange;
    sinceFirstChange.start();
    for (const char* id : {"11", "12", "13"}) {
        area->addItem(documentItem(id), /*pending=*/false);
        area->setActiveItemId(id);
    }
    EXPECT_TRUE(area->isDirty());

    ASSERT_TRUE(waitUntil([&] { return written.count() == 1; }));
    EXPECT_GE(sinceFirstChange.elapsed(), 450) << "the merger waits half a second";
    EXPECT_FALSE(isWritePending(area)) << "the burst left no second write behind";
    EXPECT_FALSE(area->isDirty());
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("11", "12", "13"));

    area->setActiveItemId("11");
    ASSERT_TRUE(waitUntil([&] { return written.count() == 2; }));
}

TEST_F(WorkAreaTest, AreasThatMayNotChangeMarkNothing)
{
    KVelkaWorkArea* blocked = newArea();
    blocked->blockDirty(true);
    KVelkaWorkArea* unloaded = manager().createWorkArea(QStringLiteral("1700000000"));

    for (KVelkaWorkArea* area : {blocked, unloaded}) {
        area->setActiveItemId("11");
        area->addItem(documentItem("12"), /*pending=*/false);
        EXPECT_FALSE(area->isDirty());
        EXPECT_FALSE(isWritePending(area));
    }
    blocked->blockDirty(false);
    EXPECT_FALSE(blocked->isDirty()) << "a change made while blocked is not remembered";
}

TEST_F(WorkAreaTest, AnUntouchedDefaultAreaIsNotWrittenUntilItGetsADocument)
{
    KVelkaWorkArea* area = manager().createWorkArea(/*isDefault=*/true);
    area->setDirty(true);
    EXPECT_FALSE(isWritePending(area));

    area->addItem(documentItem("11"), /*pending=*/false);
    EXPECT_TRUE(isWritePending(area));
    ASSERT_TRUE(waitUntil([&] { return storedItemIds(area).contains("11"); }));

    // Empty again, it still has to take its last document out of the record, or a crash would bring it back.
    area->removeItem("11");
    EXPECT_TRUE(isWritePending(area));
    EXPECT_TRUE(waitUntil([&] { return storedItemIds(area).isEmpty(); }));
}

TEST_F(WorkAreaTest, AnAreaThatIsWrittenTakesTheOtherWaitingAreasAlong)
{
    // A document moving between two areas is in exactly one of them on disk: the first write carries both.
    KVelkaWorkArea* source = newArea();
    KVelkaWorkArea* target = newArea();
    source->addItem(documentItem("11"), /*pending=*/false);
    ASSERT_TRUE(waitUntil([&] { return storedItemIds(source).contains("11"); }));

    KVelkaWorkAreaItem* item = source->getItem("11");
    target->addItem(item, /*pending=*/false);
    source->removeItemObject(item);
    QSignalSpy sourceWritten(source, &KVelkaWorkArea::dataChanged);
    auto* targetMerger = target->findChild<KVelkaSignalMerger*>();
    ASSERT_TRUE(targetMerger && targetMerger->isPending());
    targetMerger->flush(); // the target's time comes first
    EXPECT_EQ(sourceWritten.count(), 1) << "the source is written in the same turn";
    EXPECT_FALSE(isWritePending(source));
    EXPECT_THAT(storedItemIds(source), IsEmpty());
    EXPECT_THAT(storedItemIds(target), Contains("11"));
}

TEST_F(WorkAreaTest, ADirtyStatusNoticeWithSaveStartsTheWriteButLeavesTheFlag)
{
    KVelkaWorkArea* area = newArea();
    QSignalSpy written(area, &KVelkaWorkArea::dataChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(area, "onDirtyStatus", Q_ARG(bool, true), Q_ARG(bool, false)));
    EXPECT_FALSE(isWritePending(area)) << "without save nothing starts";

    area->blockDirty(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(area, "onDirtyStatus", Q_ARG(bool, false), Q_ARG(bool, true)));
    EXPECT_TRUE(isWritePending(area)) << "the blocker holds back changes, not this notice";
    EXPECT_FALSE(area->isDirty());
    area->blockDirty(false);
    ASSERT_TRUE(waitUntil([&] { return written.count() == 1; }));

    KVelkaWorkArea* untouched = manager().createWorkArea(/*isDefault=*/true);
    untouched->onDirtyStatus(false, true);
    EXPECT_FALSE(isWritePending(untouched)) << "an untouched default area is not written";
}

TEST_F(WorkAreaTest, AWriteDeletesTheGroupsOfItemsThatLeftButKeepsPendingOnes)
{
    KVelkaWorkArea* area = newArea();
    auto* closed = documentItem("11");
    auto* pending = documentItem("12");
    auto* embedded = documentItem("13");
    for (auto* item : {closed, pending, embedded, documentItem("14")})
        area->addItem(item, /*pending=*/false);
    ASSERT_TRUE(waitForWrite(area));
    ASSERT_THAT(storedItemIds(area), UnorderedElementsAre("11", "12", "13", "14"));

    area->removeItem("11");
    area->addItem(pending, /*pending=*/true);
    area->removeItem("12");
    embedded->getAbility()->setSerializable(false);
    area->setDirty(true);
    ASSERT_TRUE(waitForWrite(area));
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("12", "14"));
}

TEST_F(WorkAreaTest, AnItemMissingFromTheRecordAtLoadIsDeletedOnceItWasWritten)
{
    KVelkaWorkArea* area = newArea();
    area->addItem(documentItem("11"), /*pending=*/false);
    area->addItem(documentItem("12"), /*pending=*/false);
    area->setActiveItemId("12"); // the active item survives a load that does not find it
    ASSERT_TRUE(waitForWrite(area));

    // Another process rewrote the area without the item.
    {
        KSyncSettingsGroupGuard group(workAreaSettings()->data(), area->getUid());
        workAreaSettings()->data()->removeGroups({"12"});
    }
    area->loadFromSettings();
    ASSERT_TRUE(area->getItem("12"));

    area->setDirty(true);
    ASSERT_TRUE(waitForWrite(area));
    ASSERT_THAT(storedItemIds(area), Contains("12"));

    area->removeItem("12");
    EXPECT_TRUE(area->isDirty());
    ASSERT_TRUE(waitForWrite(area));
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("11"));
}

TEST_F(WorkAreaTest, ACopyWrittenIntoActiveLeavesTheDeletionsToTheAreasOwnRecord)
{
    KVelkaWorkArea* area = newArea();
    area->addItem(documentItem("11"), /*pending=*/false);
    area->addItem(documentItem("12"), /*pending=*/false);
    ASSERT_TRUE(waitForWrite(area));

    area->removeItem("12");
    area->serialize(manager().getActiveSettings());
    area->serializeToSettings();
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("11")) << "the closed tab must not come back";
}

TEST_F(WorkAreaTest, AnItemWithoutKeyNeverWritesOverTheAreasKeys)
{
    KVelkaWorkArea* area = newArea();
    KVelkaWorkAreaRecoverItem entry;
    entry.itemType = 1; // a window entry counts as stored without an id
    entry.title = "over the area";
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(entry);
    area->addItem(item, /*pending=*/false);
    area->addItem(documentItem("11"), /*pending=*/false);
    area->removeItem(QString());
    area->addItem(item, /*pending=*/false);
    ASSERT_TRUE(waitForWrite(area));

    KSyncSettingsGroupGuard group(workAreaSettings()->data(), area->getUid());
    ISyncSettingsData* data = group.data();
    EXPECT_EQ(data->value("id"), area->getUid());
    EXPECT_EQ(data->value("title", "none"), "none");
    EXPECT_THAT(data->childGroups(), UnorderedElementsAre("11"));
}

TEST_F(WorkAreaTest, AQueryCloseWritesAtOnceExceptANewAreaClosedForTheFirstTime)
{
    KVelkaWorkArea* created = newArea();
    KVelkaWorkArea* standing = manager().createWorkArea(/*isDefault=*/true);
    for (KVelkaWorkArea* area : {created, standing}) {
        // Added without a change to write, so that only the close writes.
        area->blockDirty(true);
        area->addItem(documentItem(area == created ? "11" : "21"), /*pending=*/false);
        area->blockDirty(false);
    }

    deliver(standing, KCommonEvent::QueryCloseEvent);
    EXPECT_THAT(storedItemIds(standing), UnorderedElementsAre("21"));
    EXPECT_FALSE(standing->isDirty());

    deliver(created, KCommonEvent::QueryCloseEvent);
    EXPECT_TRUE(created->isDoClosing());
    EXPECT_THAT(storedItemIds(created), IsEmpty());
    deliver(created, KCommonEvent::QueryCloseEvent);
    EXPECT_THAT(storedItemIds(created), UnorderedElementsAre("11"));
}

TEST_F(WorkAreaTest, ADoCloseTakesTheAreaOutOfItsWindowUnlessTheCloseWasCancelled)
{
    for (const bool cancelled : {false, true}) {
        KVelkaWorkArea* area = newArea();
        KVelkaWorkAreas* container = manager().getWorkAreas(window());
        container->addWorkArea(area);
        area->setForceSave(true);
        // What closing an area on its own does before its close handler runs.
        area->setDoClosing(true);
        area->setForceSave(false);
        area->setProperty("closeHandlerAbort", cancelled);

        QSignalSpy finished(area, &KVelkaWorkArea::docloseFinished);
        deliver(area, KCommonEvent::DoCloseEvent);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(container->hasWorkArea(area), cancelled);
        EXPECT_EQ(area->isDoClosing(), !cancelled) << "cancelled: " << cancelled;
        EXPECT_EQ(area->isForceSave(), cancelled);
    }
}

TEST_F(WorkAreaTest, AResidualAreaIsWrittenOnlyWhileClosedDocumentsAreKept)
{
    KVelkaWorkArea* area = residualArea("1700000000");
    area->addItem(documentItem("11"), /*pending=*/false);
    EXPECT_TRUE(area->isDirty());
    ASSERT_TRUE(waitForWrite(area));
    EXPECT_TRUE(area->isDirty()) << "nothing was written, so the change still waits";

    switchResidualSaving(true);
    area->setDirty(true);
    ASSERT_TRUE(waitForWrite(area));
    EXPECT_FALSE(area->isDirty());
    EXPECT_THAT(storedItemIds(area), UnorderedElementsAre("11"));
}

TEST_F(WorkAreaTest, AResidualAreaWritesToTheUserItWasMadeFor)
{
    switchResidualSaving(true);
    KVelkaWorkArea* area = residualArea("1700000000");
    area->setResidualUserId("alice");
    area->addItem(documentItem("11"), /*pending=*/false);
    ASSERT_TRUE(waitForWrite(area));

    auto* alice = manager().getResidualSettingsOfUser("alice", {});
    ASSERT_TRUE(alice);
    KSyncSettingsGroupGuard group(alice->data(), area->getResidualUuid());
    EXPECT_THAT(alice->data()->childGroups(), UnorderedElementsAre("11"));
    EXPECT_NE(manager().getResidualUserId(), "alice");
    EXPECT_THAT(storedItemIds(area), IsEmpty()) << "the signed-in user's record is not touched";
}

TEST_F(WorkAreaTest, AnAreaGoingAwayLeavesTheItemsThatMovedOn)
{
    auto* area = newArea();
    auto* residual = residualArea("1700000000");
    QPointer<KVelkaWorkAreaItem> own = documentItem("11");
    QPointer<KVelkaWorkAreaItem> handedOn = documentItem("12");
    area->addItem(own, /*pending=*/false);
    area->addItem(handedOn, /*pending=*/false);
    residual->addItem(handedOn, /*pending=*/false); // as a closed tab is recorded

    delete area;
    EXPECT_FALSE(own);
    EXPECT_TRUE(handedOn);
    EXPECT_EQ(handedOn->getWorkArea(), residual);
}

} // namespace
