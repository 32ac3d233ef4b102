#pragma once

#include <QString>

/// The folders of the suite. All of its state lies under one home.
namespace plx::dirs {

/// Makes `path` the home of this process: settings, logs, telemetry and every store lie under it. Call it before
/// the application object is made and before anything logs; a later call moves only what is opened after it.
void setDedivoHome(const QString& path);

/// The home, without a trailing separator: the folder given to `setDedivoHome`, or else the user's data folder
/// (XDG) followed by "/kvelka". Any thread may ask.
QString dedivoHome();

/// The folder of the suite's libraries, where its plug-ins lie too, followed by `name` when one is given.
QString frameworks(const QString& name = {});

/// The resources folder beside the library that holds `moduleAddress` (by default the suite's own), followed by
/// `name` when one is given: a plug-in keeps its pages, icons and translations in `resources(itsName, &anything)`.
QString resources(const QString& name = {}, const void* moduleAddress = nullptr);

/// The root of the installation: the folder that holds the programs.
QString install();

} // namespace plx::dirs

/// Paths that are stored, and so may be read back by another user or on another machine of the same user.
namespace plx::path {

/// A path below the user's home folder is written relative to a placeholder; every other path is kept as it is.
QString toNSHomePath(const QString& path);

/// The inverse of `toNSHomePath`: `fromNSHomePath(toNSHomePath(p)) == p` for every text p.
QString fromNSHomePath(const QString& path);

} // namespace plx::path
