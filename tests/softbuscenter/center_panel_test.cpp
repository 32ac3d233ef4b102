/*
 * Checks how the center panel chooses among its pages and what its menu does. A page asks through
 * requestShow(); the panel switches only while it is visible and the page's needShow() agrees,
 * building the content on first use and refreshing it on every accepted request. Menu actions end
 * in a recording cloud, from which the test reads the call.
 */
#include "softbuscenter/center_panel.h"

#include "host/uikit/with_application.h"
#include "softbus/recording_cloud.h"
#include "uikit/lite_menu.h"

#include <QAction>
#include <QStackedLayout>

#include <gtest/gtest.h>

namespace {

/// A page whose condition the test sets, counting how its content is built and refreshed.
class CountingPage : public OperationPanel
{
public:
    bool needShow() override { return condition; }
    void initUi() override { ++built; }
    void refresh() override { ++refreshed; }

    bool condition = false;
    int built = 0;
    int refreshed = 0;
};

class CenterPanel : public WithApplication<RecordingCloudApplication>
{
protected:
    void SetUp() override
    {
        // The page added first becomes the current one, so the order here fixes the starting page.
        for (CountingPage* page : {first, second})
            panel->addOperationPanel(page);
        window.show();
    }

    QWidget* current() const { return panel->findChild<QStackedLayout*>()->currentWidget(); }

    // The window is a plain member and the parent of the panel, so destroying it deletes the panel
    // as well.
    QWidget window;
    SoftbusCenterPanel* panel = new SoftbusCenterPanel(&window);
    CountingPage* first = new CountingPage;
    CountingPage* second = new CountingPage;
};

} // namespace

TEST_F(CenterPanel, ShowsThePageThatAsksToBeShownAndBuildsItOnce)
{
    ASSERT_EQ(current(), first);
    // The condition is still false, so the request is turned down.
    second->requestShow();
    EXPECT_EQ(current(), first);

    second->condition = true;
    second->requestShow();
    // The second request refreshes the page again but does not rebuild it: one build, two
    // refreshes.
    second->requestShow();
    EXPECT_EQ(current(), second);
    EXPECT_EQ(second->built, 1);
    EXPECT_EQ(second->refreshed, 2);

    panel->onRequestShow(nullptr);
    EXPECT_EQ(current(), second);
    // With the window hidden even a page whose condition holds is neither shown nor built.
    window.hide();
    first->condition = true;
    first->requestShow();
    EXPECT_EQ(current(), second);
    EXPECT_EQ(first->built, 0);
}

TEST_F(CenterPanel, TheMenuIsBuiltOnceAndAsksTheServiceForDeviceManagementWithoutAwaitingAReply)
{
    panel->onMenuClicked();
    // A second click reuses the menu, so still only one is found among the children.
    panel->onMenuClicked();
    const QList<KLiteMenu*> menus = panel->findChildren<KLiteMenu*>();
    ASSERT_EQ(menus.size(), 1);
    const QList<QAction*> actions = menus.first()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->text(), "Device management");
    EXPECT_EQ(actions.at(1)->text(), "About work with Qor");
    EXPECT_EQ(actions.at(2)->text(), "Problem feedback");
    for (QAction* action : actions)
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    menus.first()->hide();

    actions.at(0)->trigger();
    // Exactly one call also shows that opening the menu twice contacted nobody.
    ASSERT_EQ(application.cloud->calls.size(), 1u);
    const RecordingCloudProxy::Call& call = application.cloud->calls.front();
    EXPECT_EQ(call.callName, "lumoIpcCall");
    EXPECT_EQ(call.argument.method, "requestDeviceCenter");
    EXPECT_EQ(call.argument.argMap,
              (std::map<std::string, std::string>{{"operate", "show"}, {"source", "centerPanel"}}));
    // With neither receiver nor slot, there is nowhere for a reply to be delivered.
    EXPECT_EQ(call.receiver, nullptr);
    EXPECT_TRUE(call.replySlot.isEmpty());
}

TEST_F(CenterPanel, AMenuThatClosesWithoutAPressOverThePanelHidesItsWindow)
{
    // Called directly with no menu open. The top-level window is what disappears, not just the
    // panel inside it.
    panel->onMenuHide();
    EXPECT_FALSE(window.isVisible());
}
