/*
 * Turns what the command line decides into stored values, and picks the account to sign in. One
 * panel choice becomes three switches, written through the frame's proxy, the runtime
 * configuration and the add-on's settings. The account goes through a single key, so what one
 * start remembers is what a later start without an account option gets back.
 */
#include "shell/configuration.h"

#include "cloud/wire/device_identity.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "runtime/config.h"
#include "runtime/settings.h"

namespace {

// Read by the runtime's switches and by the add-on's plug-in settings.
constexpr auto kCrossTerminalSwitch = "switch/VelkaWorkAreaCrossTerminal";
constexpr auto kAddOnGroup = "kvelkaworkarea";
constexpr auto kEntranceVisible = "crossTerminalEntranceVisible";

constexpr auto kAccount = "account/userId";

struct PanelSwitches
{
    bool openTabManagerPanel;
    bool residualSaving;
    bool crossTerminalEntrance;
};

PanelSwitches switchesOf(KQorPanel panel)
{
    switch (panel) {
    case KQorPanel::Integrated:
        return {.openTabManagerPanel = true, .residualSaving = true, .crossTerminalEntrance = true};
    case KQorPanel::FirstGeneration:
        return {.openTabManagerPanel = false, .residualSaving = false, .crossTerminalEntrance = true};
    case KQorPanel::Popup:
        break;
    }
    return {.openTabManagerPanel = false, .residualSaving = false, .crossTerminalEntrance = false};
}

} // namespace

void writePanelSwitches(KQorPanel panel)
{
    // With Popup all three values are false, and false is written too, so that a choice from an
    // earlier run does not linger.
    const PanelSwitches switches = switchesOf(panel);
    KVelkaCrossTerminalPanelProxy::configure(switches.openTabManagerPanel, switches.residualSaving);
    plx::config::setValue(QLatin1String(kCrossTerminalSwitch), switches.crossTerminalEntrance);

    plx::KPluginsSettings settings;
    settings.beginGroup(QLatin1String(kAddOnGroup));
    // The same value as the runtime switch above; change both together, or the two readers
    // disagree about the entrance.
    settings.setValue(QLatin1String(kEntranceVisible), switches.crossTerminalEntrance);
    settings.sync();
}

void writeDeviceName(const QString& name)
{
    KCloudDevice::setName(name);
}

QString chooseAccount(const KQorOptions& options)
{
    // An account given by name wins even when signedOut is set as well. An empty result means
    // nobody, and once remembered it keeps the next plain start signed out.
    if (options.userId)
        return *options.userId;
    if (options.signedOut)
        return {};
    return plx::config::value(QLatin1String(kAccount)).toString();
}

void rememberAccount(const QString& userId)
{
    plx::config::setValue(QLatin1String(kAccount), userId);
}
