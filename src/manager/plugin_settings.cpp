/*
 * Opens one group at construction and leaves it open for reads.
 */
#include "manager/plugin_settings.h"

namespace {

constexpr auto kPluginGroup = "kvelkaworkarea";

} // namespace

KVelkaWorkAreaSettings::KVelkaWorkAreaSettings()
    : plx::KPluginsSettings(QSettings::UserScope)
{
    beginGroup(kPluginGroup);
}
