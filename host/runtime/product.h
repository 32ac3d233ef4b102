#pragma once

#include <QString>

/// Where a function switch is looked up; the default record reads the suite's configuration.
struct PLXRegInfo
{
    /// The answer for a switch that the configuration does not hold.
    bool defaultState = false;
};

/// The product: its names, function switches and server addresses.
namespace plx::product {

/// "Kvelka": the organisation under which the suite keeps its settings.
QString organization();
/// "Qor".
QString name();
/// The version of this build, as "1.0.0".
QString version();

/// A function switch of the product ("funcswitch/<name>").
bool getFuncSwitchState(const QString& name, const PLXRegInfo& info = {});

/// Whether the user or the build has turned data collection off ("product/disableGlobalInfoCollect"). With
/// `includeSwitch`, a component switch "GlobalInfoCollect" that is off counts as turned off as well.
bool isDisableGlobalInfocollect(bool includeSwitch);

/// The address of a server: the configuration value "<name>/url"; empty when none is configured.
QString serverUrl(const QString& name);

} // namespace plx::product
