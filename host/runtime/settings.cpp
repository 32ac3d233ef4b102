/*
 * Builds the suite's settings stores as QSettings objects whose files lie under the home. Base
 * constructors run first and each level opens its group inside the one before, so the order of
 * inheritance is the order of the key path.
 */
#include "runtime/settings.h"

#include "runtime/dirs.h"
#include "runtime/product.h"

namespace {

constexpr auto kPluginsGroup = "plugins";
constexpr auto kCommonGroup = "common";
constexpr auto kCloudGroup = "qorcloud";

// Maps the scopes before the QSettings base is made, which reads the paths.
QSettings::Format mappedNativeFormat()
{
    plx::mapSettingsToHome();
    return QSettings::NativeFormat;
}

} // namespace

namespace plx {

void mapSettingsToHome()
{
    const QString folder = dirs::dedivoHome() + "/settings";
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder);
        // A changed path affects only QSettings objects made afterwards, so this has to run before
        // the first store.
        QSettings::setPath(format, QSettings::SystemScope, folder + "/system");
    }
}

KBaseSettings::KBaseSettings(QSettings::Scope scope)
    : QSettings(mappedNativeFormat(), scope, product::organization(), product::name())
{
}

KVersionSettings::KVersionSettings(QSettings::Scope scope)
    : KBaseSettings(scope)
{
    beginGroup(product::version());
}

KPluginsSettings::KPluginsSettings(QSettings::Scope scope)
    : KVersionSettings(scope)
{
    // Nests in the version's group: with version 1.0.0, the key "a" is stored as
    // "1.0.0/plugins/a".
    beginGroup(kPluginsGroup);
}

KCommonSettings::KCommonSettings(QSettings::Scope scope)
    : KVersionSettings(scope)
{
    beginGroup(kCommonGroup);
}

KQORCloudSettings::KQORCloudSettings(QSettings::Scope scope)
    : KVersionSettings(scope)
{
    beginGroup(kCloudGroup);
}

} // namespace plx
