/*
 * Exercises the context menus that move a tab, or a stored item without a tab, into another area
 * or a new window, and checks which tabs get the move entry and how areas are labelled. Opening a
 * context menu blocks until it closes, so the menu is inspected in a callback that runs meanwhile,
 * and the effects of the move are checked afterwards.
 */
#include "manager/tab_menu_actions.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/menu.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <functional>

using testing::ElementsAre;

namespace {

class TabMenu : public StartedFrame
{
protected:
    KVelkaWorkAreaMenuActionManager& actions() { return *manager().getWorkAreaMenuActionManager(); }

    /// Runs `use` on the context menu that `show` opens, then closes the menu.
    static void whileMenuShows(const std::function<void()>& show, const std::function<void(QMenu*)>& use)
    {
        bool used = false;
        // Queued before show() because show() does not return while the menu is open. The timer
        // fires inside the menu's own event loop, and the captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            QMenu* menu = nullptr;
            // The assignment is intended: the cast gives null until a QMenu is the active popup,
            // which keeps the wait going.
            EXPECT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
            if (menu) {
                use(menu);
                // Triggering an action from code leaves the menu open, so without this show()
                // would not return.
                menu->close();
            }
            used = true;
        });
        show();
        EXPECT_TRUE(used) << "no menu showed";
    }

    // Looks at the menu's direct entries only. Entries of the move submenu need a second call on
    // that submenu, as newWindowAction does.
    static QAction* find(QMenu* menu, const QString& objectName)
    {
        for (QAction* action : menu->actions())
            if (action->objectName() == objectName)
                return action;
        return nullptr;
    }

    static QStringList names(QMenu* menu)
    {
        QStringList found;
        for (QAction* action : menu->actions())
            found.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return found;
    }

    /// The action of the tab menu's move submenu that names the area.
    static QAction* moveTo(QMenu* menu, KVelkaWorkArea* area)
    {
        QAction* move = find(menu, "moveToWorkAreaMenuAction");
        if (!move || !move->menu())
            return nullptr;
        // Matches the area's uid rather than the visible text, since two areas can carry the same
        // label.
        for (QAction* action : move->menu()->actions())
            if (action->property("desWorkAreaId").toString() == area->getUid())
                return action;
        return nullptr;
    }

    static QAction* newWindowAction(QMenu* menu)
    {
        QAction* move = find(menu, "moveToWorkAreaMenuAction");
        return move && move->menu() ? find(move->menu(), "createWorkAreaAction") : nullptr;
    }

    /// The window that is not the first one, once it has shown.
    KVelkaMainWindow* shownNewWindow()
    {
        // The size is tested first so that at(1) is not reached with a single window. After a
        // timeout, value(1) gives null instead of failing on the index, and the caller's
        // ASSERT_TRUE stops the test.
        EXPECT_TRUE(waitUntil([&] { return windows().size() == 2 && windows().at(1)->isVisible(); }));
        return windows().value(1);
    }
};

} // namespace

TEST_F(TabMenu, ATabMovesIntoAnotherAreaOfItsWindow)
{
    KVelkaSubPage* subPage = openDocuments({writeDocument("plan.txt")}).value(0);
    // Taken before the move, because the same id is then looked up in both areas.
    const QString itemId = subPage->getWorkAreaItemId();
    KVelkaWorkArea* source = currentArea();
    KVelkaWorkArea* target = addHiddenArea();

    whileMenuShows([&] { subPage->getTab()->popupMenu("test"); },
                   [&](QMenu* menu) {
                       QAction* move = find(menu, "moveToWorkAreaMenuAction");
                       // A failed ASSERT leaves only this lambda. The helper still closes the menu
                       // and the test body goes on.
                       ASSERT_TRUE(move && move->menu());
                       EXPECT_EQ(move->property("qtSpyName").toString(), "tabMenu_moveToWorkArea");
                       // The window has the current area and the hidden one, yet a single area
                       // entry is listed: the tab's own area is not offered as a target.
                       EXPECT_THAT(names(move->menu()),
                                   ElementsAre("createWorkAreaAction", "-", "moveToWorkAreaAction"));
                       QAction* action = moveTo(menu, target);
                       ASSERT_TRUE(action);
                       EXPECT_EQ(action->text(), target->getData().name);
                       EXPECT_EQ(action->property("qtSpyName").toString(), "tabMenu_workArea_2");
                       action->trigger();
                   });

    EXPECT_NE(target->getItem(itemId), nullptr);
    EXPECT_EQ(source->getItem(itemId), nullptr);
    EXPECT_FALSE(subPage->isVisible()) << "its new area is not shown";
}

TEST_F(TabMenu, TheNewWindowActionTakesTheTabIntoANewWindowAndItsArea)
{
    KVelkaSubPage* subPage = openDocuments({writeDocument("plan.txt")}).value(0);
    const QString itemId = subPage->getWorkAreaItemId();

    whileMenuShows([&] { subPage->getTab()->popupMenu("test"); },
                   [&](QMenu* menu) {
                       ASSERT_TRUE(newWindowAction(menu));
                       EXPECT_EQ(newWindowAction(menu)->text(), "New Window");
                       newWindowAction(menu)->trigger();
                   });

    KVelkaMainWindow* created = shownNewWindow();
    ASSERT_TRUE(created);
    EXPECT_EQ(subPage->mainWindow(), created);
    EXPECT_NE(currentArea(created)->getItem(itemId), nullptr);
    EXPECT_EQ(currentArea()->getItem(itemId), nullptr);
    // The tab is already in the new window at this point but may become current a little later,
    // hence the wait.
    EXPECT_TRUE(waitUntil([&] { return subPage->isCurrent(); }));
    EXPECT_FALSE(created->tabBar()->options() & KVelkaTabBar::StartPageWhenEmpty);
}

TEST_F(TabMenu, AnItemWithoutATabGetsAMenuOfItsOwnWhoseNewWindowOpensIt)
{
    KVelkaWorkArea* area = addHiddenArea();
    const QString path = writeDocument("stored.txt");
    KVelkaWorkAreaItem* item = addStoredItem(area, path);

    // There is no tab to ask for a menu, so the item is named by its area's uid and its own id.
    whileMenuShows([&] { actions().popupMenu(area->getUid(), item->getItemId(), {}, {}); },
                   [&](QMenu* menu) {
                       EXPECT_THAT(names(menu), ElementsAre("openAction", "moveToWorkAreaMenuAction", "closeAction"));
                       ASSERT_TRUE(newWindowAction(menu));
                       EXPECT_EQ(newWindowAction(menu)->text(), "New Window");
                       newWindowAction(menu)->trigger();
                   });

    KVelkaMainWindow* created = shownNewWindow();
    ASSERT_TRUE(created);
    // The window can show before the document has opened in it, so the page gets a wait of its
    // own.
    EXPECT_TRUE(waitUntil([&] { return subPageOf(created, path) != nullptr; })) << "the document opened there";
    EXPECT_NE(currentArea(created)->getItem(item->getItemId()), nullptr);
    EXPECT_EQ(area->getItem(item->getItemId()), nullptr);
}

TEST_F(TabMenu, OnlyTabsThatMayMoveGetTheMoveItem)
{
    // Fills a menu without showing it, so no event loop is needed. "none" means the entry is
    // missing, which differs from an entry that is there but disabled.
    const auto entries = [this](KVelkaSubPage* subPage) {
        KVelkaMenu menu;
        manager().addTabMenuWorkAreaAction(&menu, subPage->getTab());
        QAction* move = find(&menu, "moveToWorkAreaMenuAction");
        return !move               ? QStringLiteral("none")
               : move->isEnabled() ? QStringLiteral("enabled")
                                   : QStringLiteral("disabled");
    };
    const QList<KVelkaSubPage*> tabs =
        openDocuments({writeDocument("text.txt"), writeDocument("paper.pdf"), writeDocument("paper.ofd")});
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(entries(tabs[0]), "enabled");
    EXPECT_EQ(entries(tabs[1]), "disabled") << "the frame opens it as a preview";
    EXPECT_EQ(entries(tabs[2]), "none");

    // The same tab was "enabled" a moment ago, so only the binding can have removed its entry.
    tabs[0]->getTab()->tabAssisant()->setBind(true);
    EXPECT_EQ(entries(tabs[0]), "none") << "a tab being dragged";
}

TEST_F(TabMenu, AnAreaIsLabelledByItsActiveOrOnlyDocument)
{
    const QFont font = QApplication::font();
    // An empty activeName also leaves the item id empty, which describes an area without an active
    // document.
    const auto label = [&](int count, const QString& activeName, const QString& firstTitle = {}) {
        KVelkaWorkAreaData data;
        data.activeItemName = activeName;
        data.activeItemId = activeName.isEmpty() ? QString() : QStringLiteral("1");
        return KVelkaWorkAreaMenuActionManager::areaLabel(data, count, firstTitle, font);
    };
    EXPECT_EQ(label(0, {}), "Home");
    EXPECT_EQ(label(1, {}, "Budget.xlsx"), "Budget");
    // An extension is cut wherever it stands, not only at the end: ".b" goes and " c" stays. In
    // the next case nothing is left after the cut, so the label falls back to "Home".
    EXPECT_EQ(label(1, {}, "a.b c"), "a c");
    EXPECT_EQ(label(1, {}, ".xlsx"), "Home");
    EXPECT_EQ(label(1, {}, {}), "Home");
    // Without an active document all 3 are counted after "Home", and the first title is not used.
    // With one, it gives the name and is left out of the count: 3 gives "2 tabs", and 2 gives the
    // singular "1 tab".
    EXPECT_EQ(label(3, {}, "Budget.xlsx"), "Home and 3 tabs");
    EXPECT_EQ(label(3, "Plan B.docx"), "Plan B and 2 tabs");
    EXPECT_EQ(label(2, "Plan B.docx"), "Plan B and 1 tab");
    const QString longTitle(300, 'x');
    EXPECT_TRUE(label(1, {}, longTitle).endsWith(QChar(0x2026)));
    // Only the title is shortened. The ending survives in full after the ellipsis, with 4
    // documents less the active one making 3.
    EXPECT_TRUE(label(4, longTitle).endsWith(QChar(0x2026) + QStringLiteral(" and 3 tabs")));
}
