/*
 * Checks that a window's tabs, the items of its work areas and the stored records of those areas
 * stay in step. Each test acts on a running frame by opening documents, moving or closing tabs, or
 * switching areas, then lets queued events run before it compares these views. The earlier tests
 * begin with a plainly started frame and build their areas as they go. The later ones use a
 * fixture that writes areas and documents to the record before the frame starts, so the frame
 * comes up as if after a crash.
 */
#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/work_area_manager.h"
#include "runtime/settings.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gmock/gmock.h>

#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using WorkAreaWindow = StartedFrame;

// Switches without forcing and with notification, then drains the event loop so that work queued
// by the switch has run when the caller checks. Documents that reopen can take longer, so tests
// that expect them also wait on a condition.
void show(KVelkaWorkAreas* container, KVelkaWorkArea* area)
{
    container->setCurrentWorkArea(area, /*force=*/false, /*notify=*/true);
    drainEvents();
}

} // namespace

TEST_F(WorkAreaWindow, OpenedTabsBecomeItemsOfTheShownArea)
{
    const auto opened = openDocuments({writeDocument("a.txt"), writeDocument("b.txt")});
    auto* area = currentArea();

    // The size check is fatal because the lines after it index into the list.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0]->getWorkAreaItemId(), opened[1]->getWorkAreaItemId());
    for (auto* subPage : opened) {
        auto* item = area->getItem(subPage->getWorkAreaItemId());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getSubPage(), subPage);
        // The item exists before its recover data has a file path, so the path is waited for. The
        // comparison of file names below relies on it.
        EXPECT_TRUE(waitUntil([&] { return !item->getRecoverItem().filePath.isEmpty(); }));
    }
    EXPECT_THAT(itemFileNames(area), ElementsAre("a.txt", "b.txt"));
}

TEST_F(WorkAreaWindow, ATabMovedToAnotherPlaceIsWrittenThere)
{
    const auto opened = openDocuments({writeDocument("a.txt"), writeDocument("b.txt"), writeDocument("c.txt")});
    auto* area = currentArea();
    // Lets the write caused by opening the documents finish first, so that the write awaited after
    // the move belongs to the move.
    ASSERT_TRUE(waitUntil([&] { return !isWritePending(area); }));

    // As a drag ends: the first document's tab goes last.
    KVelkaTabBar* bar = window()->tabBar();
    // A target of -1 means the end of the bar: a, b, c becomes b, c, a.
    bar->moveTab(bar->indexOf(opened[0]->getTab()), -1);
    EXPECT_TRUE(waitForWrite(area));
    EXPECT_THAT(itemFileNames(area), ElementsAre("b.txt", "c.txt", "a.txt"));
}

TEST_F(WorkAreaWindow, SwitchingAreasHidesTheOtherAreasTabsAndBringsThemBack)
{
    openDocuments({writeDocument("a.txt"), writeDocument("b.txt")});
    auto* first = currentArea();
    auto* second = addHiddenArea();

    show(containerOf(window()), second);
    EXPECT_THAT(shownDocuments(window()), IsEmpty());
    EXPECT_FALSE(first->isVisible());
    // Opened while the second area is shown, so c.txt must become an item of that area and must
    // not turn up in the first one, whose list is checked again after switching back.
    openDocuments({writeDocument("c.txt")});
    EXPECT_THAT(itemFileNames(second), ElementsAre("c.txt"));

    show(containerOf(window()), first);
    EXPECT_THAT(shownDocuments(window()), ElementsAre("a.txt", "b.txt"));
    EXPECT_THAT(itemFileNames(first), ElementsAre("a.txt", "b.txt"));
    // b.txt was opened last and so was current when its area was hidden; returning to the area
    // must make it current again. writeDocument is called again here to get the path for the
    // lookup.
    EXPECT_EQ(window()->centralArea()->subPages()->currentSubPage(), subPageOf(window(), writeDocument("b.txt")));
}

TEST_F(WorkAreaWindow, ShowingAnAreaReopensItsDocumentsInStoredOrderAndActivatesTheStoredTab)
{
    auto* area = addHiddenArea();
    QList<KVelkaWorkAreaRecoverItem> records;
    // The element type is deduced from the first entry, which is why that one spells out
    // std::pair. The indexes are out of order on purpose, so that creation order cannot pass for
    // stored order.
    for (const auto& [name, tabIndex] : {std::pair{"unplaced.txt", -1}, {"second.txt", 2}, {"first.txt", 1}})
        records.append(addStoredItem(area, writeDocument(name), tabIndex)->getRecoverItem());
    const auto& second = records[1];
    area->setActiveItemId(second.id);

    show(containerOf(window()), area);

    ASSERT_TRUE(waitUntil([&] { return shownDocuments(window()).size() == 3; }));
    drainEvents();
    // Index 1 comes first, then 2, and the item with -1 goes last; a plain numeric sort would put
    // unplaced.txt in front.
    EXPECT_THAT(shownDocuments(window()), ElementsAre("first.txt", "second.txt", "unplaced.txt"));
    EXPECT_EQ(window()->centralArea()->subPages()->currentSubPage(), subPageOf(window(), second.filePath));
    // The reopened tabs belong to the stored items, not to new ones.
    EXPECT_EQ(area->getItemCount(), 3);
    for (const auto& record : records) {
        auto* item = area->getItem(record.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getSubPage(), subPageOf(window(), record.filePath));
    }
}

TEST_F(WorkAreaWindow, ShowingAnEmptyAreaShowsTheStartPage)
{
    openDocuments({writeDocument("a.txt")});
    auto* area = addHiddenArea();

    show(containerOf(window()), area);

    auto* current = window()->centralArea()->currentPage();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->type(), KVelkaPluginWidget::pageStart);
    EXPECT_EQ(current->property("sourceInfo").toString(), "workarea");
    const auto shown = telemetryEvents("cloud_clientfunctions_homepage_display");
    // Counts the displays reported with this source, so those with another source do not matter,
    // and expects exactly one for the switch.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const QJsonObject& event) {
                                return event.value("values").toObject().value("source").toString() == "workarea";
                            }),
              1);
}

TEST_F(WorkAreaWindow, AOneStartRecoveryOfPagesEndsOnceTheTabsAreBack)
{
    {
        // The inner scope destroys the writing settings object, with its open group, before the
        // switch; a fresh object reads the outcome.
        plx::KCommonSettings settings;
        settings.beginGroup(CommonSettingKey::kApplicationSettings);
        settings.setValue(CommonSettingKey::kAutoRecoverPage, true);
        settings.setValue(CommonSettingKey::kIsNeedRestoreAutoRecoverPage, true);
    }

    show(containerOf(window()), addHiddenArea());

    plx::KCommonSettings settings;
    settings.beginGroup(CommonSettingKey::kApplicationSettings);
    // A missing key also reads as false, so this flag may be cleared or removed, while the next
    // one has to be gone.
    EXPECT_FALSE(settings.value(CommonSettingKey::kAutoRecoverPage).toBool());
    EXPECT_FALSE(settings.contains(CommonSettingKey::kIsNeedRestoreAutoRecoverPage));
}

TEST_F(WorkAreaWindow, ALooseTabOfAStoredDocumentTakesItsItem)
{
    auto* container = containerOf(window());
    auto* shown = currentArea();
    auto* stored = addHiddenArea();
    const auto record = addStoredItem(stored, writeDocument("doc.txt"), 1)->getRecoverItem();
    // While the window's area counts as hidden, nothing claims a tab that opens.
    container->updateWorkAreaVisible(shown, false);
    window()->notifyOpenFiles({record.filePath}, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
    drainEvents();
    auto* loose = subPageOf(window(), record.filePath);
    ASSERT_TRUE(loose);
    // Without this precondition the test would prove nothing, since the tab has to be without an
    // item when the stored area is shown.
    ASSERT_TRUE(loose->getWorkAreaItemId().isEmpty());

    show(container, stored);

    EXPECT_EQ(loose->getWorkAreaItemId(), record.id);
    EXPECT_EQ(stored->getItem(record.id)->getSubPage(), loose);
    // Still one item: the loose tab was bound to the stored one, and no second item was added for
    // the same document.
    EXPECT_EQ(stored->getItemCount(), 1);
    EXPECT_THAT(shownDocuments(window()), ElementsAre("doc.txt"));
}

TEST_F(WorkAreaWindow, ATabClosedBeforeItsQueuedNoticeGetsNoItem)
{
    const QString path = writeDocument("brief.txt");
    // No events are drained after this call, so the notice about the new tab is still queued when
    // the tab is closed below.
    window()->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
    auto* subPage = subPageOf(window(), path);
    ASSERT_TRUE(subPage);
    QPointer<KVelkaSubPage> guard = subPage;
    subPage->setForceClose(true);
    ASSERT_TRUE(subPage->tryClose());

    // The QPointer turns null when the sub page is destroyed, which happens after tryClose
    // returns, so the test waits for it before counting items.
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    drainEvents();
    EXPECT_EQ(currentArea()->getItemCount(), 0);
}

TEST_F(WorkAreaWindow, ATabGoneBeforeItsQueuedNoticeChangesNothing)
{
    const auto opened = openDocuments({writeDocument("a.txt"), writeDocument("b.txt")});
    auto* area = currentArea();
    const QString active = area->getActiveItemId();
    // The document opened last is the active one. The short-lived tab below is built on the other
    // document, so a notice wrongly acted on could show up as a changed active id.
    ASSERT_EQ(active, opened[1]->getWorkAreaItemId());

    // A notice about a tab that is deleted before the event loop delivers it.
    auto* fleeting = new KVelkaTab(opened[0], nullptr);
    emit window()->tabBar()->currentTabChanged(fleeting);
    delete fleeting;
    drainEvents();

    EXPECT_EQ(area->getActiveItemId(), active);
}

TEST_F(WorkAreaWindow, ShowingAnAreaLeavesADocumentOpenElsewhereInItsOneTab)
{
    const QString shared = writeDocument("shared.txt");
    openDocuments({shared});
    // An area whose record names the document too, as an earlier run may have left it.
    auto* stale = newArea();
    addStoredItem(stale, shared, 1);
    addStoredItem(stale, writeDocument("own.txt"), 2);
    // Both ids must be in the record first; otherwise finding just one later would not show that
    // the shared document was removed.
    ASSERT_TRUE(waitUntil([&] { return storedItemIds(stale).size() == 2; }));

    auto* other = newWindow();
    containerOf(other)->addWorkArea(stale);
    show(containerOf(other), stale);

    // Compares the whole list, so the wait goes on until own.txt is open and shared.txt is not
    // among this window's tabs.
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(other) == QStringList{"own.txt"}; }))
        << shownDocuments(other).join(", ").toStdString();
    EXPECT_THAT(shownDocuments(window()), ElementsAre("shared.txt"));
    EXPECT_THAT(itemFileNames(stale), ElementsAre("own.txt"));
    // The record lets go of it as well, or a crash would bring the document back in both windows.
    EXPECT_TRUE(waitUntil([&] { return storedItemIds(stale) == QStringList{"own-item"}; }))
        << storedItemIds(stale).join(", ").toStdString();
}

namespace {

/// How long ago the crashed run last wrote its areas: recent enough for them to come back.
constexpr int kSecondsSinceTheCrash = 10;

// The first window after a crash, as a restart leaves it: it shows the crashed run's area with its one document, and
// no start page. Another stored area is shown in no window.
class WindowAfterCrash : public FrameRun
{
protected:
    // The record has to be complete before start(), because the frame restores from it. The shown
    // area carries the crashed run's pid and a recent write time, while the other is stored as not
    // visible and without documents. The closing assertions fix the state the tests begin with; if
    // one fails, GoogleTest skips the test body.
    void SetUp() override
    {
        const QString pid = leaveCrashedRun();
        const QString path = writeDocument("d09.txt");
        storeArea(workAreaRecord(), storedArea(m_shownId, pid, kSecondsSinceTheCrash),
                  {storedDocument(m_shownId + "1", path, 1)});
        storeArea(workAreaRecord(), storedArea(m_hiddenId), {}, /*visible=*/false);
        start();
        // The lambda also stores the sub page it finds, so m_document is set once the wait
        // succeeds.
        ASSERT_TRUE(waitUntil([&] { return (m_document = subPageOf(window(), path)) != nullptr; }));
        drainEvents();
        ASSERT_EQ(currentAreaId(window()), m_shownId);
        ASSERT_FALSE(window()->centralArea()->pageByType(KVelkaPluginWidget::pageStart));
        ASSERT_TRUE(m_document->isCurrent());
    }

    KVelkaWorkArea* shownArea() { return manager().getWorkArea(m_shownId); }
    KVelkaWorkArea* hiddenArea() { return manager().getWorkArea(m_hiddenId); }

    /// What the record says of the area's visibility: "1" for an area that a crash brings back.
    QString storedVisibility(KVelkaWorkArea* area)
    {
        ISyncSettingsData* data = workAreaSettings()->data();
        // The guard keeps the area's group open while it lives, so the key below is looked up
        // inside that group; the value is read before the guard is destroyed on return.
        KSyncSettingsGroupGuard group(data, area->getUid());
        return data->value(RecordKey::kLastVisible);
    }

    /// Whether the window shows the start page and nothing of the document, in its tabs, its page or its title.
    void expectStartPageOnly()
    {
        KVelkaPage* shown = window()->centralArea()->currentPage();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->type(), KVelkaPluginWidget::pageStart);
        // Uses the pointer kept since SetUp, so the document's sub page must outlive the move or
        // switch under test.
        EXPECT_FALSE(m_document->isCurrent());
        EXPECT_TRUE(window()->windowTitle().startsWith("Start")) << window()->windowTitle().toStdString();
        EXPECT_THAT(shownDocuments(window()), IsEmpty());
    }

    const QString m_shownId = storedAreaId(1);
    const QString m_hiddenId = storedAreaId(2);
    KVelkaSubPage* m_document = nullptr;
};

} // namespace

TEST_F(WindowAfterCrash, ItsOnlyTabLockedAndMovedToAnAreaShownNowhereLeavesTheWindowAndIsRecordedThere)
{
    m_document->getTab()->setLock(true);
    // Read before the move, because the same id is expected in the target area's record
    // afterwards.
    const QString itemId = m_document->getWorkAreaItemId();
    // The tab menu loads each area that it offers.
    hiddenArea()->ensureLoaded(false, {});

    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(m_shownId, itemId, m_hiddenId, {}));
    drainEvents();

    // A crash now brings back the areas recorded as shown, and the document is not among their tabs: the window
    // must not show it either.
    expectStartPageOnly();
    // Both areas change in a move, so both writes must be finished before the record is read.
    ASSERT_TRUE(waitUntil([&] { return !isWritePending(shownArea()) && !isWritePending(hiddenArea()); }));
    EXPECT_EQ(storedVisibility(hiddenArea()), "0");
    EXPECT_THAT(storedItemIds(hiddenArea()), ElementsAre(itemId));
    EXPECT_EQ(storedVisibility(shownArea()), "1");
    EXPECT_THAT(storedItemIds(shownArea()), IsEmpty());
}

TEST_F(WindowAfterCrash, SwitchedToAnEmptyAreaItShowsTheStartPageInPlaceOfTheOtherAreasTab)
{
    ASSERT_TRUE(KVelkaWorkAreaFace::switchWorkArea(window(), m_hiddenId));
    drainEvents();

    ASSERT_EQ(currentArea(), hiddenArea());
    expectStartPageOnly();
    EXPECT_FALSE(m_document->isVisible());
    // Unlike a move, a switch leaves the item with its area: the tab is hidden but still belongs
    // to the area that was shown before.
    EXPECT_TRUE(shownArea()->getItem(m_document->getWorkAreaItemId()));
}
