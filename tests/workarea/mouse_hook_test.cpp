#include "workarea/work_area_helper.h"

#include "manager/work_area_manager.h"
#include "support/recorded_lines.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <optional>

using namespace KVelkaWorkAreaHelper;

namespace {

class MouseHookReferences : public testing::Test
{
protected:
    void makeApplication() { application.emplace(argc, argv); }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    std::optional<QApplication> application;
};

} // namespace

TEST_F(MouseHookReferences, TheHookStaysUntilTheLastReferenceGoes)
{
    makeApplication();
    EXPECT_TRUE(installMouseHook());
    EXPECT_TRUE(installMouseHook());
    EXPECT_TRUE(isMouseHookInstalled());

    EXPECT_TRUE(uninstallMouseHook());
    EXPECT_TRUE(isMouseHookInstalled());
    EXPECT_TRUE(uninstallMouseHook());
    EXPECT_FALSE(isMouseHookInstalled());
    EXPECT_FALSE(uninstallMouseHook()) << "more given back than taken";

    EXPECT_TRUE(installMouseHook()) << "the count stayed at 0";
    EXPECT_TRUE(isMouseHookInstalled());
    EXPECT_TRUE(uninstallMouseHook());
}

TEST_F(MouseHookReferences, AFailedInstallationIsLoggedAndTriedAgainAtTheNextReference)
{
    EXPECT_TRUE(installMouseHook()) << "the reference counts without a hook";
    EXPECT_FALSE(isMouseHookInstalled());
    EXPECT_EQ(logLinesWith("no mouse hook for reference 1").size(), 1);

    makeApplication();
    EXPECT_TRUE(installMouseHook());
    EXPECT_TRUE(isMouseHookInstalled());

    EXPECT_TRUE(uninstallMouseHook());
    EXPECT_TRUE(isMouseHookInstalled()) << "the failed reference still counts";
    EXPECT_TRUE(uninstallMouseHook());
    EXPECT_FALSE(isMouseHookInstalled());
}

TEST_F(MouseHookReferences, TheManagerGivesBackOneReferenceAsItGoes)
{
    makeApplication();
    auto manager = std::make_unique<KVelkaWorkAreaManager>();
    EXPECT_TRUE(installMouseHook());
    manager.reset();
    EXPECT_FALSE(isMouseHookInstalled());

    manager = std::make_unique<KVelkaWorkAreaManager>();
    manager.reset();
    EXPECT_FALSE(uninstallMouseHook()) << "a manager without a reference takes none back";
}
