#include "frame/close_handler.h"
#include "frame/proxy_sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"

#include "host/frame/frame_test.h"
#include "host/frame/stand_in_addon.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

/// A close tree that notes how it ended.
class EndNotingHandler : public KVelkaCloseHandler
{
public:
    EndNotingHandler(KVelkaMainWindow* window, QStringList& calls)
        : KVelkaCloseHandler(window, /*withPages=*/true)
        , m_calls(calls)
    {
    }

protected:
    void on_this_finished(bool aborted) override
    {
        m_calls << QStringLiteral("tree end aborted=%1").arg(aborted);
        KVelkaCloseHandler::on_this_finished(aborted);
    }

private:
    QStringList& m_calls;
};

class WithAddOn : public FrameTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(application.workAreaManagerProxy()->load("/nowhere/libkvelkaworkarea.so"))
            << application.workAreaManagerProxy()->loadError().toStdString();
        manager = StandInManager::instance();
        ASSERT_TRUE(manager);
        ASSERT_EQ(application.workAreaManagerProxy()->manager(), manager);
    }

    QString labelText(QWidget* widget, const char* name)
    {
        auto* label = widget ? widget->findChild<QLabel*>(name) : nullptr;
        return label && !label->isHidden() ? label->text() : QString();
    }

    StandInManager* manager = nullptr;
};

TEST_F(WithAddOn, IsFoundInTheProgramAndHearsOfEachWindowInsideItsCreation)
{
    manager->calls.clear();
    KVelkaMainWindow* window = newWindow();

    ASSERT_FALSE(manager->calls.isEmpty());
    EXPECT_EQ(manager->calls.constFirst(), "add listed=1 current=1 tabBar=1");
    EXPECT_EQ(application.currentMainWindow(), window);
}

TEST_F(WithAddOn, TheCornerButtonOpensTheCrossDevicePanelWhoseVersionTheCenterHeardOfFirst)
{
    EXPECT_EQ(manager->calls.value(0), "flags newCrossPanel=1") << "as the add-on loads, before any popup";
    KVelkaMainWindow* window = newWindow();
    manager->calls.clear();
    window->tabBar()->crossTerminalButton()->click();
    EXPECT_THAT(manager->calls, ElementsAre("panel CrossTerminalBtn source=CrossTerminalBtn anchor=button extra=0"));

    // With the entrance off, the button shows the work areas.
    manager->crossTerminalAvailable = false;
    manager->calls.clear();
    window->tabBar()->crossTerminalButton()->click();
    EXPECT_THAT(manager->calls, ElementsAre("work-area popup"));
}

TEST_F(WithAddOn, HearsOfAnActivationBeforeTheSubPage)
{
    KVelkaMainWindow* window = newWindow();
    open(window, writeTemporaryFile("front.txt", "front"));
    KVelkaQorSubPage* back = open(window, writeTemporaryFile("back.txt", "back"), /*background=*/true);
    QObject::connect(back, &KVelkaSubPage::beforeActivated, [&] { manager->calls << "before"; });
    QObject::connect(back, &KVelkaSubPage::activated, [&] { manager->calls << "activated"; });
    manager->calls.clear();

    back->activate();

    EXPECT_THAT(manager->calls, ElementsAre("about-active back.txt current=0", "before", "activated"));
}

TEST_F(WithAddOn, WindowCloseQueriesRunsTheAddOnsTreeThenSaysItIsAboutToClose)
{
    KVelkaMainWindow* window = newWindow();
    QPointer<KVelkaMainWindow> guard(window);
    open(window, writeTemporaryFile("a.txt", "a"));
    manager->closeHandlerFactory = [&](KVelkaMainWindow* closing) {
        return new EndNotingHandler(closing, manager->calls);
    };
    manager->calls.clear();

    ASSERT_TRUE(window->close());

    EXPECT_THAT(manager->calls, ElementsAre("query-close listed=1 current=1", "close-handler listed=1 current=1",
                                            "tree end aborted=0", "about-to-close listed=1 current=1 closing=1"));
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
}

TEST_F(WithAddOn, CancelledCloseKeepsTheWindowAndSaysNothingMore)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("a.txt", "a"));
    document->setText("changed");
    manager->closeHandlerFactory = [&](KVelkaMainWindow* closing) {
        return new EndNotingHandler(closing, manager->calls);
    };
    manager->calls.clear();
    SavePromptAnswer cancel(QMessageBox::Cancel);

    EXPECT_FALSE(window->close());

    EXPECT_THAT(manager->calls, ElementsAre("query-close listed=1 current=1", "close-handler listed=1 current=1",
                                            "tree end aborted=1"));
    EXPECT_FALSE(window->isMainWinClosing());
    EXPECT_FALSE(window->isClosing());
    EXPECT_TRUE(application.mainWindows().contains(window));
}

TEST_F(WithAddOn, StartPageOffersTheLastSessionAfterCountingIt)
{
    manager->recoverableCount = 3;
    KVelkaMainWindow* window = newWindow();
    KVelkaProxySubPage* start = window->centralArea()->startPageProxySubPage();
    ASSERT_TRUE(start && start->widget());

    EXPECT_EQ(labelText(start->widget(), "recoverMessage"), "3 document(s) of the last session can be reopened.");
    start->widget()->findChild<QPushButton*>("reopenButton")->click();

    const int counted = manager->calls.indexOf("count");
    ASSERT_GE(counted, 0);
    EXPECT_GT(manager->calls.indexOf("recover"), counted);
    application.workAreaManagerProxy()->setManualRecoverDone(true);
    EXPECT_TRUE(labelText(start->widget(), "recoverMessage").isEmpty());
}

TEST_F(WithAddOn, StatusLineNamesTheWindowsWorkArea)
{
    manager->workAreaData.id = "17010";
    manager->workAreaData.name = "Budget <b>2024</b>";
    KVelkaMainWindow* window = newWindow();

    window->relativeWorkAreaDataChanged();

    EXPECT_EQ(labelText(window, "statusLine"), "Work area: Budget <b>2024</b>");
}

TEST_F(WithAddOn, HearsOfACrashOnce)
{
    application.notifyCrash();
    application.notifyCrash();

    EXPECT_EQ(manager->calls.count("crash"), 1);
}

TEST_F(WithAddOn, HearsWhenARecordOutgrowsItsSize)
{
    ISyncSettingsController* record =
        application.syncSettings()->getUserSettings("u", "residual", {{"defaultMMapFileSize", 64}});
    record->data()->setValue("title", QString(200, QLatin1Char('x')));

    ASSERT_EQ(record->sync(), 0);

    EXPECT_TRUE(waitUntil([&] { return manager->calls.contains("over-size"); }));
}

TEST(AddOnShutDown, ManagerIsDeletedWhileTheApplicationAndTheStoreAreStillThere)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    {
        KVelkaApplication application(argc, argv);
        ASSERT_TRUE(application.workAreaManagerProxy()->load());
    }
    EXPECT_TRUE(standInDeletedBeforeTheStore());
}

} // namespace
