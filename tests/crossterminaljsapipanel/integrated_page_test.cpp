#include "crossterminaljsapipanel/integrated_panel_fixture.h"

#include "crossterminaljsapipanel/panel_js_handle.h"
#include "crossterminaljsapipanel/panel_util.h"
#include "frame/application.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/tab_bar.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/wait.h"
#include "workarea/work_area.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

using testing::ElementsAre;

namespace {

/// The integrated panel that the corner button's launcher starts, in a real display, driven in its page.
class IntegratedPanelPage : public IntegratedPanel
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(browserEngineAvailable()) << kOnePagedApplication;
        useRealDisplay();
        IntegratedPanel::SetUp();
        startLauncher();
    }

    // Only the first application of a process can show pages; a test's restart comes before its panel first opens.
    static constexpr auto kOnePagedApplication = "An earlier test of this process shut the browser engine down; run "
                                                 "each test in a process of its own, as ctest does.";

    void restartWithPanel()
    {
        launcher.reset();
        restart();
        startLauncher();
    }

    void startLauncher()
    {
        launcher = std::make_unique<KVelkaCrossTerminalPanelUtil>(nullptr);
        KVelkaCrossTerminalPanelJsHandle::getInstance()->setPanelUtil(launcher.get());
        // As the panel manager does: the page hears of every change of the work areas.
        QObject::connect(&manager(), &KVelkaWorkAreaManager::sigWorkAreaDataChanged, launcher.get(),
                         &KVelkaCrossTerminalPanelUtil::onWorkAreaDataChanged);
    }

    /// Opens the panel at the window's corner button and waits until its page has said that it is shown; no view
    /// if it did not show, so that a test stops there rather than drive a hidden page.
    QWebEngineView* openPanel()
    {
        // The panel closes when its window loses the focus, and openbox moves a new window once it frames it: the
        // window must be framed and active before the panel opens. Active for the widgets, not only for its native
        // window: a panel that has just hidden keeps the focus until openbox hands it back, which counts as its
        // parent's, and a panel opened then belongs to no window and hides when the focus does come back.
        if (QApplication::activeWindow() != window())
            window()->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window(); }));
        EXPECT_TRUE(waitUntil([&] { return window()->frameGeometry() != window()->geometry(); }));
        QToolButton* button = window()->tabBar()->crossTerminalButton();
        launcher->showPanel(button, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
        QWidget* panel = nullptr;
        const bool shown = waitUntil([&] {
            panel = findPanel();
            return panel && panel->isVisible() && handle->isPanelShown();
        });
        EXPECT_TRUE(shown) << stateOf(panel);
        return shown ? panel->findChild<QWebEngineView*>() : nullptr;
    }

    /// What the panel, the add-on and the page hold, for a failure message.
    static std::string stateOf(QWidget* panel)
    {
        if (!panel)
            return "there is no panel";
        auto* view = panel->findChild<QWebEngineView*>();
        const QString page = view ? evaluate(view, "document.visibilityState + ', error: ' + "
                                                   "document.getElementById('error').textContent")
                                        .toString()
                                  : QStringLiteral("no view");
        return QStringLiteral("the panel is %1, the add-on holds it %2, the page: %3")
            .arg(panel->isVisible() ? "shown" : "hidden",
                 KVelkaCrossTerminalPanelJsHandle::getInstance()->isPanelShown() ? "shown" : "hidden", page)
            .toStdString();
    }

    static QWidget* findPanel()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == QLatin1String("kintegratedpanel"))
                return widget;
        }
        return nullptr;
    }

    /// The titles of the rows of a list of the page.
    static QStringList rows(QWebEngineView* view, const char* list)
    {
        return evaluate(view, QStringLiteral("Array.from(document.querySelectorAll('#%1 .item .title'), "
                                             "e => e.textContent)")
                                  .arg(QLatin1String(list)))
            .toStringList();
    }

    /// Clicks the row of that title in a list of the page, left of its buttons.
    static void clickRow(QWebEngineView* view, const char* list, const QString& title)
    {
        clickElement(view,
                     QStringLiteral("Array.from(document.querySelectorAll('#%1 .item'))"
                                    ".find(i => i.querySelector('.title').textContent === %2)")
                         .arg(QLatin1String(list), scriptString(title)),
                     3);
    }

    std::unique_ptr<KVelkaCrossTerminalPanelUtil> launcher;
};

} // namespace

TEST_F(IntegratedPanelPage, BringsBackAClosedTabAndAClosedWindowWithOneClickEachAfterARestart)
{
    openDocuments({writeDocument("keep.txt"), writeDocument("single.txt")});
    closeTab(subPageOf(window(), writeDocument("single.txt")));
    closeWindow(windowWith({"one.txt", "two.txt", "three.txt"}));
    restartWithPanel();

    QWebEngineView* page = openPanel();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return rows(page, "closed").contains("single.txt"); }));
    clickRow(page, "closed", "single.txt");
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(window()).contains("single.txt"); }));
    // Opening hides the panel.
    EXPECT_TRUE(waitUntil([&] { return !findPanel()->isVisible(); }));

    page = openPanel();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return rows(page, "closed").contains("one.txt"); }));
    // Unfolded, the closed window shows its documents below it.
    click(page, "#closed .item[aria-expanded] .chevron");
    EXPECT_TRUE(waitUntil([&] { return rows(page, "closed").contains("three.txt"); }));
    const int windowsBefore = windows().size();
    clickRow(page, "closed", "one.txt");
    ASSERT_TRUE(waitUntil([&] { return windows().size() == windowsBefore + 1; }));
    KVelkaMainWindow* reopened = windows().last();
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(reopened).size() == 3; }));
    EXPECT_THAT(shownDocuments(reopened), ElementsAre("one.txt", "two.txt", "three.txt"));
}

TEST_F(IntegratedPanelPage, TheOpenPanelFollowsTabsAsTheyOpenAndClose)
{
    QWebEngineView* page = openPanel();
    ASSERT_TRUE(page);
    openDocuments({writeDocument("arrives.txt")});
    EXPECT_TRUE(waitUntil([&] { return rows(page, "open").contains("arrives.txt"); }));

    // Its close button closes the tab, which moves to the closed ones.
    QPointer<KVelkaSubPage> arrived = subPageOf(window(), writeDocument("arrives.txt"));
    click(page, "#open .item[title=\"arrives.txt\"] .actions button");
    EXPECT_TRUE(waitUntil([&] { return arrived.isNull(); }));
    EXPECT_TRUE(waitUntil(
        [&] { return !rows(page, "open").contains("arrives.txt") && rows(page, "closed").contains("arrives.txt"); }));

    // The page's script reaches the last of the object's methods too.
    evaluate(page, "window.removed = null; kvelka.call('crossTerminalPanel', {method: 'removeChangeListener', "
                   "args: ['event.workarea.changedlistener']}).then(a => { window.removed = a.status; })");
    EXPECT_TRUE(waitUntil([&] { return evaluate(page, "window.removed === 0").toBool(); }));
}

TEST_F(IntegratedPanelPage, WorksByKeyboard)
{
    openDocuments({writeDocument("first.txt"), writeDocument("second.txt")});
    KVelkaSubPage* first = subPageOf(window(), writeDocument("first.txt"));
    QWebEngineView* page = openPanel();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return rows(page, "open").size() == 2; }));
    // The first row has the focus; the arrow keys move it and Enter switches to that tab.
    const int target = int(rows(page, "open").indexOf("first.txt"));
    for (int step = 0; step < target; ++step)
        QTest::keyClick(page->focusProxy(), Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return evaluate(page, "document.activeElement.title").toString() == "first.txt"; }));
    QTest::keyClick(page->focusProxy(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return first->isCurrent(); }));
    EXPECT_TRUE(waitUntil([&] { return !findPanel()->isVisible(); }));

    // Escape hides the panel, and the page says so.
    page = openPanel();
    ASSERT_TRUE(page);
    QTest::keyClick(page->focusProxy(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !findPanel()->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return !KVelkaCrossTerminalPanelJsHandle::getInstance()->isPanelShown(); }));
}

TEST_F(IntegratedPanelPage, StaysOpenWhenCalledInactiveWhileTheFocusIsStillItsOwn)
{
    QWebEngineView* page = openPanel();
    ASSERT_TRUE(page);
    QWidget* panel = findPanel();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == panel; }));
    // What the toolkit reports when its event loop was busy as the focus arrived: the panel inactive, although
    // the window system never took the focus from it.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(panel, &deactivate);
    drainEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(KVelkaCrossTerminalPanelJsHandle::getInstance()->isPanelShown());

    // A focus that really goes elsewhere still hides it.
    window()->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
}

TEST_F(IntegratedPanelPage, HidesWhenTheFocusLeavesAfterTheToolkitHasMovedItsActiveWindowAhead)
{
    ASSERT_TRUE(openPanel());
    QWidget* panel = findPanel();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == panel; }));
    // The toolkit can count a window that asked for the focus active before the window system has moved it there:
    // the panel, which still has the focus then, hears nothing more from the toolkit when the focus follows.
    QApplication::setActiveWindow(window());
    window()->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return !KVelkaCrossTerminalPanelJsHandle::getInstance()->isPanelShown(); }));
}

/// The shell's default: the corner button of each window opens the integrated panel, and its second press closes it.
class CornerButton : public IntegratedPanelPage
{
protected:
    void SetUp() override
    {
        KVelkaCrossTerminalPanelProxy::configure(/*openTabManagerPanel=*/true, /*residualSaving=*/true);
        plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", true);
        setPluginSetting("crossTerminalEntranceVisible", true);
        ASSERT_TRUE(browserEngineAvailable()) << kOnePagedApplication;
        useRealDisplay();
        // Past IntegratedPanelPage::SetUp on purpose: here the shell starts the launcher, not the test.
        IntegratedPanel::SetUp(); // NOLINT(bugprone-parent-virtual-call)
    }

    static void clickButton(KVelkaMainWindow* window)
    {
        window->activateWindow();
        QToolButton* button = window->tabBar()->crossTerminalButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

TEST_F(CornerButton, OpensTheIntegratedPanelInEveryWindowAndItsSecondPressClosesIt)
{
    openDocuments({writeDocument("first window.txt")});
    auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
    for (KVelkaMainWindow* shown : {window(), windowWith({"second window.txt"})}) {
        SCOPED_TRACE(shown == window() ? "first window" : "second window");
        QCursor::setPos(shown->tabBar()->crossTerminalButton()->mapToGlobal(QPoint(5, 5)));
        clickButton(shown);
        ASSERT_TRUE(waitUntil([&] { return findPanel() && findPanel()->isVisible() && handle->isPanelShown(); }));
        // Guarded: a panel left open by a failed step makes way for a new one when the next window's button starts.
        QPointer<QWebEngineView> page = findPanel()->findChild<QWebEngineView*>();
        EXPECT_TRUE(waitUntil([&] { return page && rows(page, "open").contains("first window.txt"); }));
        // The page can say that it is shown before the window manager has given the panel the focus, which a
        // press that came first could not take away.
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == findPanel(); }));
        // The press on the button takes the focus from the panel, which hides, and does not start it again.
        clickButton(shown);
        EXPECT_TRUE(waitUntil([&] { return !findPanel()->isVisible() && !handle->isPanelShown(); }));
        drainEvents();
        EXPECT_FALSE(findPanel()->isVisible());
    }
}
