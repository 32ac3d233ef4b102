/*
 * Checks what the bubble settings answer before and after the remote configuration is ready. Until
 * then defaults hold, or for the relay switch the value mirrored in the work area settings;
 * afterwards each record is read and values of the wrong kind are passed over. The stored values
 * must therefore be in place before the event loop lets the configuration finish.
 */
#include "bubbles/remote_data_mgr.h"
#include "bubbles/transfer_file_bubble_mgr.h"
#include "host/uikit/with_application.h"
#include "manager/plugin_settings.h"
#include "runtime/config.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "uikit/core_application.h"
#include "uikit/remote_config.h"

#include <gtest/gtest.h>

namespace {

using RemoteBubbleValues = WithApplication<KCoreApplication>;

bool mirroredVisibility()
{
    // The fallback is true, so an answer of false proves that the value was really written to the
    // settings.
    return KVelkaWorkAreaSettings().value("isRelayBubbleVisible", true).toBool();
}

TEST_F(RemoteBubbleValues, AreTheDefaultsUntilTheConfigurationIsReadyAndItsWholeValuesAfter)
{
    // The values cover each case: 7000.0 and 2.0 are whole and are taken, 1600.4 is not whole and
    // leaves the default of 1500, and 1.0 is no boolean.
    plx::config::setValue("remoteConfig/9015/isRelayBubbleVisible", false);
    plx::config::setValue("remoteConfig/9015/relayBubbleCloseTimeoutMSec", 7000.0);
    plx::config::setValue("remoteConfig/9015/relayHandleTimeoutMSec", 1600.4);
    plx::config::setValue("remoteConfig/20525/crossAccountTransferSwitch", true);
    plx::config::setValue("remoteConfig/38488/fileBubbleCloseInterval", 2.0);
    plx::config::setValue("remoteConfig/38488/isFileBubbleVisible", 1.0);
    KCrossTerminalRemoteDataMgr* values = KCrossTerminalRemoteDataMgr::instance();
    // The checks that follow mean something only while the configuration is still pending.
    ASSERT_FALSE(KRemoteConfig::getInstance()->hasInitFinished());

    EXPECT_TRUE(values->isRelayBubbleVisible());
    EXPECT_EQ(values->getRelayBubbleCloseTimeoutMSec(), 5000);
    EXPECT_FALSE(values->getCrossAccountTransferSwitch());
    EXPECT_TRUE(KVelkaTransferFileBubbleMgr::instance()->isFileBubbleVisible());
    EXPECT_EQ(logLinesWith("wait for remoteconfig inited").size(), 2);

    // Waiting runs the event loop, in which the configuration becomes ready.
    ASSERT_TRUE(waitUntil([] { return KRemoteConfig::getInstance()->hasInitFinished(); }));
    EXPECT_FALSE(values->isRelayBubbleVisible());
    EXPECT_EQ(values->getRelayBubbleCloseTimeoutMSec(), 7000);
    EXPECT_TRUE(values->getCrossAccountTransferSwitch());
    EXPECT_FALSE(mirroredVisibility());
    // A number for a boolean is not taken, nor a number that is not whole.
    EXPECT_TRUE(KVelkaTransferFileBubbleMgr::instance()->isFileBubbleVisible());
    EXPECT_EQ(logLinesWith("m_relayHandleTimeoutMSec: 1500").size(), 1);
    // The blank after the 2 keeps a longer number such as 20 from matching.
    EXPECT_EQ(logLinesWith("m_fileBubbleCloseInterval: 2 ").size(), 1);
}

TEST_F(RemoteBubbleValues, TheRelaySwitchOfAnEarlierRunHoldsUntilTheConfigurationIsReady)
{
    // Stands for what an earlier run left behind. It is false, the opposite of the default, so the
    // answer below can only come from here.
    KVelkaWorkAreaSettings().setValue("isRelayBubbleVisible", false);
    EXPECT_FALSE(KCrossTerminalRemoteDataMgr::instance()->isRelayBubbleVisible());
    ASSERT_TRUE(waitUntil([] { return KRemoteConfig::getInstance()->hasInitFinished(); }));
    // The record is missing: its failure is logged and the other record is read all the same.
    EXPECT_FALSE(KCrossTerminalRemoteDataMgr::instance()->isRelayBubbleVisible());
    EXPECT_EQ(logLinesWith("loadRemoteCfgData() : remoteConfigurationData is null").size(), 1);
    EXPECT_EQ(logLinesWith("loadRemoteCrossAccountTransfer : remoteConfigurationData is nullpt").size(), 1);
}

} // namespace
