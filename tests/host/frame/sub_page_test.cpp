/*
 * Drives sub-pages, their tabs and the tab bar of main windows, and checks the signals and state
 * that listeners can see. A test takes a window from newWindow(), fills it with temporary files
 * through open(), acts on a sub-page or its tab, and compares what was recorded. Order is checked
 * by handlers that append text to one shared list, counts by QSignalSpy. State that settles later,
 * such as deletion or the place of the close button, is polled with waitUntil; the rest is checked
 * straight after the call.
 */
#include "frame/multi_control_bool.h"
#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"

#include "host/frame/frame_test.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

using SubPageSignals = FrameTest;

TEST_F(SubPageSignals, BackgroundTabIsAddedVisibleAndThenReportsItsFileOpen)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaSubPage* front = open(window, writeTemporaryFile("front.txt", "front"));
    QStringList events;
    // Connected after the front document is open, so the list holds events of the background
    // document alone. The inner connection is made while subPageAdded is being delivered, which is
    // early enough only because openFilesFinished comes after it.
    QObject::connect(window->centralArea()->subPages(), &KVelkaSubPages::subPageAdded, [&](KVelkaSubPage* added) {
        events << QStringLiteral("added visible=%1 current=%2").arg(added->isVisible()).arg(added->isCurrent());
        QObject::connect(qobject_cast<KVelkaQorSubPage*>(added), &KVelkaQorSubPage::openFilesFinished,
                         [&] { events << "opened"; });
    });

    KVelkaQorSubPage* background = open(window, writeTemporaryFile("back.txt", "back"), /*background=*/true);

    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_THAT(events, ElementsAre("added visible=1 current=0", "opened"));
    EXPECT_TRUE(front->isCurrent());
    // A finished open does not mean a loaded document: in the background it stays Waiting, and
    // activation takes it to Editing, as the activation test below shows.
    EXPECT_EQ(background->state(), KVelkaQorSubPage::State::Waiting);
}

TEST_F(SubPageSignals, RemovedComesWhileTheSubPageIsWholeAndItIsDeletedLater)
{
    KVelkaMainWindow* window = newWindow();
    // A QPointer turns null when its object is destroyed, so the test can both prove that the
    // sub-page outlives tryClose() and watch it go.
    QPointer<KVelkaQorSubPage> document = open(window, writeTemporaryFile("a.txt", "text"));
    document->setWorkAreaItemId("17001");
    QStringList seen;
    QObject::connect(window->centralArea()->subPages(), &KVelkaSubPages::subPageRemoved, [&](KVelkaSubPage* removed) {
        // Id, title, tab and page are read inside the handler because listeners of subPageRemoved
        // rely on reaching them at that very moment.
        seen << removed->getWorkAreaItemId() << removed->windowTitle();
        seen << (removed->getTab() ? "tab" : "no tab") << (removed->page() ? "page" : "no page");
    });

    ASSERT_TRUE(document->tryClose());

    EXPECT_THAT(seen, ElementsAre("17001", "a.txt", "tab", "page"));
    EXPECT_TRUE(document) << "deleted at once";
    EXPECT_FALSE(window->centralArea()->subPages()->contains(document));
    EXPECT_TRUE(waitUntil([&] { return document.isNull(); }));
}

TEST_F(SubPageSignals, MoveToAnotherWindowIsRemovedThereAndAddedHereKeepingItsIdentity)
{
    KVelkaMainWindow* source = newWindow();
    KVelkaMainWindow* target = newWindow();
    KVelkaQorSubPage* document = open(source, writeTemporaryFile("a.txt", "text"));
    document->setWorkAreaItemId("17002");
    QSignalSpy removed(source->centralArea()->subPages(), &KVelkaSubPages::subPageRemoved);
    QSignalSpy added(target->centralArea()->subPages(), &KVelkaSubPages::subPageAdded);
    // Guards against a move that puts the sub-page back into the window it leaves; the spy on the
    // target alone would not notice.
    QSignalSpy addedAtSource(source->centralArea()->subPages(), &KVelkaSubPages::subPageAdded);
    KVelkaTab* tab = document->getTab();

    // Position -1 means the end of the target's strip, which the check against count() - 1
    // confirms whatever other tabs that window holds.
    ASSERT_TRUE(document->moveTo(target, -1));

    ASSERT_EQ(removed.count(), 1);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<KVelkaSubPage*>(), document);
    EXPECT_EQ(added.at(0).at(0).value<KVelkaSubPage*>(), document);
    EXPECT_EQ(addedAtSource.count(), 0);
    EXPECT_EQ(document->mainWindow(), target);
    EXPECT_EQ(document->getWorkAreaItemId(), "17002");
    // The tab object itself changes windows, so a pointer taken before the move stays good after
    // it.
    EXPECT_EQ(document->getTab(), tab);
    EXPECT_EQ(target->tabBar()->indexOf(tab), target->tabBar()->count() - 1);
    EXPECT_EQ(source->tabBar()->indexOf(tab), -1);
}

TEST_F(SubPageSignals, MoveToItsOwnWindowOnlyReorders)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* first = open(window, writeTemporaryFile("first.txt", "1"));
    KVelkaQorSubPage* second = open(window, writeTemporaryFile("second.txt", "2"));
    QSignalSpy removed(window->centralArea()->subPages(), &KVelkaSubPages::subPageRemoved);
    QSignalSpy added(window->centralArea()->subPages(), &KVelkaSubPages::subPageAdded);
    QSignalSpy moved(window->tabBar(), &KVelkaTabBar::tabMoveFinished);

    ASSERT_TRUE(first->moveTo(window, -1));

    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(moved.count(), 1);
    // Compares the two positions with each other instead of with fixed numbers: the order first,
    // second has become second, first, and other tabs in the strip do not matter.
    const auto order = window->centralArea()->subPages()->subPageList(KVelkaSubPages::TabOrder);
    EXPECT_LT(order.indexOf(second), order.indexOf(first));
}

TEST_F(SubPageSignals, ActivationBecomesCurrentBetweenBeforeAndAfterEvenWhenHidden)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* front = open(window, writeTemporaryFile("front.txt", "front"));
    KVelkaQorSubPage* hidden = open(window, writeTemporaryFile("hidden.txt", "hidden"), /*background=*/true);
    const int control = KVelkaMultiControlBool::registerControlType("test");
    hidden->setVisible(control, false);
    ASSERT_FALSE(hidden->getTab()->isVisible());
    QStringList events;
    // All three handlers write to one list, since separate spies could count the signals but not
    // show their order across the sub-page and the window's collection.
    QObject::connect(hidden, &KVelkaSubPage::beforeActivated,
                     [&] { events << QStringLiteral("before current=%1").arg(hidden->isCurrent()); });
    QObject::connect(hidden, &KVelkaSubPage::activated,
                     [&] { events << QStringLiteral("activated current=%1").arg(hidden->isCurrent()); });
    QObject::connect(window->centralArea()->subPages(), &KVelkaSubPages::subPageActivated,
                     [&](KVelkaSubPage* subPage) { events << "window " + subPage->windowTitle(); });

    hidden->activate();

    EXPECT_THAT(events, ElementsAre("before current=0", "activated current=1", "window hidden.txt"));
    EXPECT_TRUE(hidden->isCurrent());
    EXPECT_FALSE(front->isCurrent());
    EXPECT_EQ(hidden->state(), KVelkaQorSubPage::State::Editing) << "its file is read once it is shown";
}

TEST_F(SubPageSignals, AWindowWhoseOnlyTabIsHiddenShowsTheStartPageInItsPlace)
{
    // As a window made for a tab that moved there: it shows no start page, not even once it is empty.
    KVelkaMainWindow* window = newWindow();
    // Clears this one option bit and leaves the others as they were.
    window->tabBar()->setOptions(window->tabBar()->options() & ~KVelkaTabBar::StartPageWhenEmpty);
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("only.txt", "only"));
    if (KVelkaSubPage* start = window->centralArea()->startPageProxySubPage())
        start->getTab()->tryClose();
    ASSERT_TRUE(waitUntil([&] { return !window->centralArea()->pageByType(KVelkaPluginWidget::pageStart); }));
    ASSERT_TRUE(document && document->isCurrent());

    document->setVisible(KVelkaMultiControlBool::registerControlType("workArea"), false);

    // The switch away from the hidden document is not expected at once, so it is polled; reading
    // currentPage() right after setVisible() could still find the document.
    ASSERT_TRUE(waitUntil([&] { return !document->isCurrent(); })) << "the hidden document went on showing";
    KVelkaPage* shown = window->centralArea()->currentPage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->type(), KVelkaPluginWidget::pageStart);
    EXPECT_TRUE(window->windowTitle().startsWith("Start"));
    EXPECT_TRUE(document->isOpened()) << "hidden, not closed";
}

TEST_F(SubPageSignals, VisibilityIsTheAndOfItsReasonsAndHidesTheTab)
{
    KVelkaMainWindow* window = newWindow();
    open(window, writeTemporaryFile("front.txt", "front"));
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("back.txt", "back"), /*background=*/true);
    const int workArea = KVelkaMultiControlBool::registerControlType("workArea");
    const int other = KVelkaMultiControlBool::registerControlType("other");
    QSignalSpy changes(document, &KVelkaSubPage::visibleChanged);

    // Each reason keeps its own flag. After workArea=false and other=false, setting workArea back
    // to true leaves other=false, so the document stays hidden; only other=true makes all of them
    // true again.
    document->setVisible(workArea, false);
    document->setVisible(other, false);
    document->setVisible(workArea, true);
    EXPECT_FALSE(document->isVisible());
    EXPECT_FALSE(document->getTab()->isVisible());
    document->setVisible(other, true);

    EXPECT_TRUE(document->isVisible());
    EXPECT_TRUE(document->getTab()->isVisible());
    // Four calls give two signals: the first hides and the last shows, while the two between leave
    // the combined value at false.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(changes.at(1).at(0).toBool());
}

TEST_F(SubPageSignals, NoSubPageEverGetsTheAddressOfAClosedOne)
{
    KVelkaMainWindow* window = newWindow();
    const QString path = writeTemporaryFile("a.txt", "text");
    // Addresses are kept as plain integers because the objects they belonged to are gone by the
    // time they are compared.
    QSet<quintptr> addresses;
    // Each round frees one sub-page and then creates another of the same type, which gives an
    // allocator 50 chances to hand out the same block again.
    for (int round = 0; round < 50; ++round) {
        QPointer<KVelkaQorSubPage> document = open(window, path);
        ASSERT_TRUE(document);
        EXPECT_FALSE(addresses.contains(quintptr(document.data())));
        addresses.insert(quintptr(document.data()));
        document->tryClose();
        // The old object must really be gone before the next round; while it still held its
        // memory, a different address would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return document.isNull(); }));
    }
}

TEST_F(SubPageSignals, LockedTabsStayInFrontAndRefuseTheUsersClose)
{
    KVelkaMainWindow* window = newWindow();
    open(window, writeTemporaryFile("a.txt", "a"));
    KVelkaQorSubPage* b = open(window, writeTemporaryFile("b.txt", "b"));
    KVelkaTabBar* bar = window->tabBar();
    QSignalSpy locks(bar, &KVelkaTabBar::tabLockChanged);

    b->getTab()->setLock(true);

    EXPECT_EQ(bar->indexOf(b->getTab()), bar->orderBasePosition());
    EXPECT_EQ(locks.count(), 1);
    // Asks for the end of the strip, yet the locked tab lands at lockedTabPosition() - 1, the last
    // place of the locked range, and does not mix with the unlocked tabs.
    bar->moveTab(bar->indexOf(b->getTab()), -1);
    EXPECT_EQ(bar->indexOf(b->getTab()), bar->lockedTabPosition() - 1);
    EXPECT_FALSE(b->getTab()->tryClose());
    // The close mode decides whether the lock counts: the same tryClose() that was just refused
    // succeeds once the mode is CloseModePanel.
    b->setCloseMode(KVelkaSubPage::CloseModePanel);
    EXPECT_TRUE(b->getTab()->tryClose()) << "the panel closes a locked tab on purpose";
}

TEST_F(SubPageSignals, TheStartPageTakesNoLockAndALockedDocumentStillComesRightAfterIt)
{
    KVelkaMainWindow* window = newWindow();
    window->centralArea()->showStartPage();
    KVelkaQorSubPage* a = open(window, writeTemporaryFile("a.txt", "a"));
    KVelkaQorSubPage* b = open(window, writeTemporaryFile("b.txt", "b"));
    KVelkaTabBar* bar = window->tabBar();
    KVelkaTab* start = bar->tabAt(0);
    ASSERT_TRUE(start && start->subPage());
    ASSERT_EQ(start->subPage()->widgetType(), KVelkaPluginWidget::pageStart);

    start->setLock(true);
    b->getTab()->setLock(true);

    EXPECT_FALSE(start->isLock());
    // The lock takes b past a, which was opened earlier, but not past the start page, which keeps
    // place 0 although its own setLock(true) had no effect.
    EXPECT_THAT(bar->tabs(), ElementsAre(start, b->getTab(), a->getTab()));
}

TEST_F(SubPageSignals, CloseButtonGoesToTheCurrentUnlockedTabWhenTheStripShowsAndClosesIt)
{
    KVelkaMainWindow* window = newWindow();
    // isVisible() is false for a child of a window that was not shown, so without this the waits
    // on the strip and the button could not succeed.
    window->show();
    KVelkaTabBar* bar = window->tabBar();
    auto* strip = bar->findChild<QTabBar*>();
    auto* button = bar->findChild<QToolButton*>("closeTabButton");
    ASSERT_TRUE(strip && button);
    QPointer<KVelkaQorSubPage> a = open(window, writeTemporaryFile("a.txt", "a"));
    KVelkaQorSubPage* b = open(window, writeTemporaryFile("b.txt", "b"));
    // One button serves the whole strip, so being visible is not enough: it must also be the
    // right-side widget of the tab in question.
    auto buttonOn = [&](KVelkaSubPage* subPage) {
        return strip->isVisible() && button->isVisible()
               && strip->tabButton(bar->indexOf(subPage->getTab()), QTabBar::RightSide) == button;
    };
    ASSERT_TRUE(waitUntil([&] { return buttonOn(b); }));

    b->getTab()->setLock(true);
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && !button->isVisible(); }));
    EXPECT_EQ(strip->tabButton(bar->indexOf(b->getTab()), QTabBar::RightSide), nullptr);

    a->getTab()->activate();
    ASSERT_TRUE(waitUntil([&] { return buttonOn(a); }));
    button->click();
    EXPECT_TRUE(waitUntil([&] { return a.isNull(); }));
}

TEST_F(SubPageSignals, ATabIsAsWideAsItsTitleAndItsFontAskAfterEitherChanges)
{
    KVelkaMainWindow* window = newWindow();
    // A wide window leaves room for both tabs, so that their widths follow title and font and not
    // a lack of space.
    window->resize(1600, 600);
    window->show();
    auto* strip = window->tabBar()->findChild<QTabBar*>();
    KVelkaQorSubPage* a = open(window, writeTemporaryFile("a.txt", "a"));
    KVelkaQorSubPage* b = open(window, writeTemporaryFile("b.txt", "b"));
    // Gives -1 while the strip is hidden, so that a wait for a positive width also waits for the
    // strip to show.
    auto widthOf = [&](KVelkaSubPage* subPage) {
        return strip->isVisible() ? strip->tabRect(window->tabBar()->indexOf(subPage->getTab())).width() : -1;
    };
    ASSERT_TRUE(waitUntil([&] { return widthOf(a) > 0; }));
    const int shortWidth = widthOf(a);

    // Its title grows by the mark of unsaved changes, then an icon joins it; without both it is as wide as before.
    QPlainTextEdit* editor = nullptr;
    // The editor may appear only after open() returns, so the condition looks for it again on each
    // poll and keeps the pointer it finds.
    ASSERT_TRUE(waitUntil([&] { return (editor = a->widget()->findChild<QPlainTextEdit*>()) != nullptr; }));
    editor->document()->setModified(true);
    ASSERT_TRUE(waitUntil([&] { return widthOf(a) > shortWidth; }));
    const int dirtyWidth = widthOf(a);
    a->getTab()->setLock(true);
    ASSERT_TRUE(waitUntil([&] { return widthOf(a) > dirtyWidth; }));
    a->getTab()->setLock(false);
    editor->document()->setModified(false);
    // The test for > 0 is needed here: the -1 of a hidden strip would also count as smaller than
    // dirtyWidth and end the wait too early.
    ASSERT_TRUE(waitUntil([&] { return widthOf(a) > 0 && widthOf(a) < dirtyWidth; }));
    EXPECT_EQ(widthOf(a), shortWidth);

    QFont larger = strip->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    strip->setFont(larger);
    // The width of b was never recorded, so for it the check asks only that it is laid out; a is
    // measured against its width before the font doubled.
    EXPECT_TRUE(waitUntil([&] { return widthOf(a) > shortWidth && widthOf(b) > 0; }));
}

} // namespace
