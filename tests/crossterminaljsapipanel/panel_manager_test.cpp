/*
 * Checks the panel manager while no panel exists: its registration by name, its signal at
 * sign-out, the calls it drops and the switch that turns the feature off. The manager is one
 * shared instance, a child of the running application, and is also found through the plugin
 * manager. A dropped call is seen by its log line, so those tests count recorded lines.
 */
#include "crossterminaljsapipanel/panel_manager.h"

#include "manager/exports.h"

#include "runtime/config.h"
#include "uikit/account_sdk.h"
#include "uikit/core_application.h"
#include "uikit/plugin_manager.h"

#include "host/uikit/with_application.h"
#include "support/recorded_lines.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using PanelManager = WithApplication<KCoreApplication>;

} // namespace

TEST_F(PanelManager, IsRegisteredOnceAndTellsOfASignOutAlsoWithoutAPanel)
{
    RegisterCrossTerminalPanelImpl();
    KVelkaCrossTerminalPanelMgr* manager = KVelkaCrossTerminalPanelMgr::instance();
    EXPECT_EQ(manager->parent(), &application);
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__KVelkaCrossTerminalPanelManager__"), manager);
    QObject other;
    // Another object put under the name shows whether registering again overwrites an entry; it
    // must stay.
    KPluginManager::registerPluginInstanceObject("__KVelkaCrossTerminalPanelManager__", &other);
    RegisterCrossTerminalPanelImpl();
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__KVelkaCrossTerminalPanelManager__"), &other);

    QSignalSpy count(manager, &KVelkaCrossTerminalPanelMgr::sigDeviceTagsCountChanged);
    application.getAccountSDK()->signIn("u1");
    EXPECT_EQ(count.count(), 0);
    application.getAccountSDK()->signOut();
    ASSERT_EQ(count.count(), 1);
    EXPECT_EQ(count.at(0).at(0).toInt(), 0);
}

TEST_F(PanelManager, WithoutAPanelPushesAndPressesAreDroppedWithALine)
{
    KVelkaCrossTerminalPanelMgr* manager = KVelkaCrossTerminalPanelMgr::instance();
    manager->refreshDevices("{}");
    manager->refreshTags("{}");
    manager->onHookeMouseMsg(0, 513, 0);
    manager->refreshWorkareaData();
    // Four calls above, one line each. The two calls below are made after the count, so they do
    // not take part in it.
    EXPECT_EQ(logLinesWith("m_pCrossTerminalPanel is nullptr").size(), 4);
    EXPECT_FALSE(manager->isCrossTerminalPanelVisible());
    manager->hideCrossTerminalPanel();
}

TEST_F(PanelManager, WithTheSuitesSwitchOffTheFeatureIsOffAndItsSettingNeverRead)
{
    plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", false);
    EXPECT_FALSE(KVelkaCrossTerminalPanelMgr::instance()->isCrossTerminalAvailable());
    // The missing line proves the order of the checks: with the switch off, the answer is given
    // before the setting is read.
    EXPECT_TRUE(logLinesWith("bEntranceVisibleInReg").isEmpty());
    plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", true);
    EXPECT_TRUE(KVelkaCrossTerminalPanelMgr::instance()->isCrossTerminalAvailable());
    EXPECT_EQ(logLinesWith("bEntranceVisibleInReg = 1").size(), 1);
}
