#pragma once

#include <QString>

/// Where the suite is installed and which program launches it, so that the add-on can start the suite's launcher
/// with an address and load the suite's configuration-centre library. The locations come from the suite's
/// registry values (per-user and machine-wide settings outside the suite's own files), the configuration centre and
/// the folder of the running program. Nothing is cached but the loaded library.
namespace KVelkaInstallPaths {

/// The install folder and the launcher's name joined; empty when either is empty.
QString launcherPath();
/// The launcher's file name; "qor" when nothing names another.
QString launcherName();
/// The folder of the suite's programs, without a trailing separator; empty when none is found. `useShellUser`
/// reads the desktop user's values, which on this system are the current user's.
QString installDir(bool useShellUser = true);
/// "a.b.c.d" from the version file beside `path` (`<path>.version`); empty when there is none or it holds no
/// version.
QString fileVersion(const QString& path);

/// A registry value of the per-user settings first, then of the machine-wide ones; empty when neither holds text.
/// `subkey` is a registry path below "Software", its parts joined by backslashes.
QString readRegStringUserFirst(const QString& subkey, const QString& name, bool useShellUser);
/// The same, machine-wide first.
QString readRegStringMachineFirst(const QString& subkey, const QString& name);

/// A switch of the configuration centre; `ok` tells whether the centre answered. Without the centre's library it
/// answers true and leaves `ok` alone, so a caller that starts with `ok` false takes the switch as off.
bool configCenterBoolValue(const QString& group, const QString& key, bool* ok);
/// A text of the configuration centre; without its library empty, with `ok` false.
QString configCenterValue(const QString& group, const QString& key, bool* ok);

/// The folder of the running program.
QString hostExeDirectory();

} // namespace KVelkaInstallPaths
