/*
 * Checks what the shell stores for later readers: the switches that follow from the chosen panel,
 * and the account that is remembered from run to run. The fixture sets a temporary home before
 * each test body runs, so the stored values are not those of the user who runs the tests.
 */
#include "frame/cross_terminal_panel_proxy.h"
#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "shell/configuration.h"
#include "support/temporary_home.h"

#include <gmock/gmock.h>

namespace {

class ShellConfiguration : public testing::Test
{
protected:
    ShellConfiguration() { plx::dirs::setDedivoHome(temporaryPath("qor-home")); }
};

bool entranceVisible()
{
    // The default is true, so a result of false proves that the switch was really written.
    plx::KPluginsSettings settings;
    settings.beginGroup("kvelkaworkarea");
    return settings.value("crossTerminalEntranceVisible", true).toBool();
}

TEST_F(ShellConfiguration, EachPanelReachesTheFrameAndTheAddOnAsItsSwitches)
{
    struct Case
    {
        KQorPanel panel;
        bool integrated;
        bool residualSaving;
        bool crossTerminal;
    };
    // The order matters: the second row must turn on what the first turned off, and the third must
    // turn two switches off again. Writing only the enabled ones would fail.
    const std::vector<Case> cases = {
        {KQorPanel::Popup, false, false, false},
        {KQorPanel::Integrated, true, true, true},
        {KQorPanel::FirstGeneration, false, false, true},
    };
    // One proxy serves all rows, so it must notice switches that were written after its
    // construction.
    const KVelkaCrossTerminalPanelProxy proxy(nullptr);
    for (const auto& [panel, integrated, residualSaving, crossTerminal] : cases) {
        SCOPED_TRACE(int(panel));
        writePanelSwitches(panel);
        EXPECT_EQ(proxy.isOpenTabManagerPanelEnabled(), integrated);
        EXPECT_EQ(proxy.getCrossTerminalPanelConfigValue("residualSettingSaveEnabled").toBool(), residualSaving);
        EXPECT_EQ(plx::tovc::support("VelkaWorkAreaCrossTerminal"), crossTerminal);
        EXPECT_EQ(entranceVisible(), crossTerminal);
    }
}

TEST_F(ShellConfiguration, AccountStaysUntilAnotherIsChosen)
{
    KQorOptions options;
    EXPECT_EQ(chooseAccount(options), "") << "nobody at first";

    options.userId = "u1";
    rememberAccount(chooseAccount(options));
    options.userId.reset();
    EXPECT_EQ(chooseAccount(options), "u1") << "the last run's account";

    // Being signed out is remembered as well: the last choice below is empty and does not fall
    // back to "u1".
    options.signedOut = true;
    rememberAccount(chooseAccount(options));
    options.signedOut = false;
    EXPECT_EQ(chooseAccount(options), "");
}

} // namespace
