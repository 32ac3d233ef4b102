/*
 * Checks in which order closing a window asks its parts, whether tabs get asked to save, and what
 * a finished close leaves behind. The manager builds a tree of handlers that goes from the window
 * to its areas and from an area to its tabs. The first tests examine that tree without closing
 * anything, while the last one really closes a window and reads the stored entries. State that
 * influences the tree, such as the current area, the active tab or the window's property, must
 * therefore be settled before the tree is built.
 */
#include "manager/frame_run.h"

#include "frame/close_handler.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "manager/work_area_close_handler.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gmock/gmock.h>

#include <QPointer>

#include <memory>

using testing::ElementsAreArray;

namespace {

// A handler that has gone is kept as a null entry, so the other positions don't shift and a
// comparison fails where the gap is.
QList<QObject*> objectsOf(const QList<QPointer<KVelkaCloseHandler>>& handlers)
{
    QList<QObject*> objects;
    for (const auto& handler : handlers)
        objects.append(handler ? handler->object() : nullptr);
    return objects;
}

} // namespace

using CloseHandlers = FrameRun;

TEST_F(CloseHandlers, WindowTreeAsksTheCurrentAreaFirstThenTheOthersInTheirOrder)
{
    KVelkaMainWindow* window = start();
    KVelkaWorkAreas* container = containerOf(window);
    container->addWorkArea(manager().createWorkArea(/*isDefault=*/false));
    container->addWorkArea(manager().createWorkArea(/*isDefault=*/false));
    // The middle area is made current so that the expected order differs from the list order: with
    // areas A, B and C and B current, the handlers should come as B, A, C.
    KVelkaWorkArea* current = container->getWorkAreaList().at(1);
    container->setCurrentWorkArea(current, false, true);
    drainEvents();

    QList<QObject*> expected{current};
    for (KVelkaWorkArea* area : container->getWorkAreaList()) {
        if (area != current)
            expected.append(area);
    }
    // The test owns the tree it gets and has to delete it.
    std::unique_ptr<KVelkaCloseHandler> handler(manager().createMainWindowCloseHandler(window));
    ASSERT_TRUE(handler);
    const QList<QObject*> objects = objectsOf(handler->children());
    ASSERT_GE(objects.size(), 3);
    // The first three children are compared, since the tree may hold further ones behind the
    // areas.
    EXPECT_EQ(objects.mid(0, 3), expected);
}

TEST_F(CloseHandlers, ActiveTabIsAskedLast)
{
    KVelkaMainWindow* window = start();
    const QList<KVelkaSubPage*> tabs = openDocuments(
        {writeDocument("1.txt"), writeDocument("2.txt"), writeDocument("3.txt"), writeDocument("4.txt")}, window);
    ASSERT_EQ(tabs.size(), 4);
    KVelkaWorkArea* area = currentArea(window);
    tabs[1]->activate();
    // The area learns of the activation with a delay, and a handler built too early would still
    // see the tab that was active before.
    ASSERT_TRUE(waitUntil([&] { return area->getActiveItemId() == tabs[1]->getWorkAreaItemId(); }));

    KVelkaWorkAreaCloseHandler handler(area, /*forceClose=*/false);
    // With the second of four tabs active the order is 1, 3, 4, 2: the others keep their places
    // and the active one moves to the end.
    EXPECT_THAT(objectsOf(handler.children()), ElementsAreArray(QList<QObject*>{tabs[0], tabs[2], tabs[3], tabs[1]}));
}

// A window closed for a change of user closes its tabs without asking about them.
class ForceClose : public FrameRun, public testing::WithParamInterface<bool>
{
};

TEST_P(ForceClose, DecidesWhetherTheTabsAreAskedToSave)
{
    KVelkaMainWindow* window = start();
    openDocuments({writeDocument("a.txt"), writeDocument("b.txt")}, window);
    // Set as a dynamic property before the tree is built, because the tab handlers get their
    // bSaveChanged value while it is being made.
    window->setProperty("ForceClose", GetParam());

    std::unique_ptr<KVelkaCloseHandler> handler(manager().createMainWindowCloseHandler(window));
    ASSERT_FALSE(handler->children().isEmpty());
    KVelkaCloseHandler* areaHandler = handler->children().first();
    ASSERT_EQ(areaHandler->object(), currentArea(window));
    ASSERT_EQ(areaHandler->children().size(), 2);
    // The two flags are opposites: a window marked for a forced close has tabs that don't ask, an
    // unmarked one has tabs that do.
    for (const auto& tabHandler : areaHandler->children())
        EXPECT_EQ(tabHandler->property("bSaveChanged").toBool(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, ForceClose, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Marked" : "NotMarked"; });

// Closing a window keeps it among the recently closed documents, unless the user keeps it open.
class ClosedWindowEntry : public FrameRun, public testing::WithParamInterface<bool>
{
protected:
    // The constructor runs before start() creates the application, so both switches are already on
    // when it comes up.
    ClosedWindowEntry()
    {
        plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", true);
        plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", true);
    }

    /// The window entries of the users' shared lists of recently closed documents.
    QList<KVelkaWorkAreaRecoverItem> windowEntries() const
    {
        // Window entries have item type 1. Areas that are themselves kept for a closed window are
        // skipped, since the entries wanted here lie in the shared lists.
        QList<KVelkaWorkAreaRecoverItem> entries;
        for (const auto& area : manager().getResidualWorkAreaList()) {
            if (!area || area->isWindowResidual())
                continue;
            for (const auto& item : area->getItems()) {
                if (item && item->getRecoverItem().itemType == 1)
                    entries.append(item->getRecoverItem());
            }
        }
        return entries;
    }
};

TEST_P(ClosedWindowEntry, IsWrittenForTheShownAreaOnlyWhenTheCloseGoesThrough)
{
    const bool cancelled = GetParam();
    start();
    // A second window is closed, so the first one keeps the application running.
    QPointer<KVelkaMainWindow> closing = newWindow();
    KVelkaWorkAreas* container = containerOf(closing);
    KVelkaWorkArea* shown = currentArea(closing);
    // The hidden area gets two documents of its own. If it were counted as well, the entry would
    // show four items instead of two.
    KVelkaWorkArea* hidden = manager().createWorkArea(/*isDefault=*/false);
    container->addWorkArea(hidden);
    container->setCurrentWorkArea(hidden, false, true);
    openDocuments({writeDocument("h1.txt"), writeDocument("h2.txt")}, closing);
    // Switching back decides which area is shown at the close; the documents opened next land in
    // it, and "s1.txt" becomes the title of the entry.
    container->setCurrentWorkArea(shown, false, true);
    const QList<KVelkaSubPage*> tabs = openDocuments({writeDocument("s1.txt"), writeDocument("s2.txt")}, closing);
    auto* draft = qobject_cast<KVelkaQorSubPage*>(tabs.value(0));
    ASSERT_TRUE(draft);
    // The unsaved text is what brings up the prompt, so without it no answer would be counted.
    draft->setText("unsaved words");

    // Must exist before close(), because the prompt comes up during the close.
    SavePromptAnswer answer(cancelled ? QMessageBox::Cancel : QMessageBox::Discard);
    closing->close();
    drainEvents();
    EXPECT_EQ(answer.answered(), 1);

    if (cancelled) {
        EXPECT_TRUE(closing);
        EXPECT_TRUE(windowEntries().isEmpty());
        return;
    }
    // The window is destroyed some time after close() returns, and the entries are read after
    // that.
    ASSERT_TRUE(waitUntil([&] { return !closing; }));
    const QList<KVelkaWorkAreaRecoverItem> entries = windowEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().itemCount, 2);
    EXPECT_EQ(entries.first().title, "s1.txt");
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosedWindowEntry, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Cancelled" : "Done"; });
