#pragma once

#include <QString>

/// What the service and the frame share about files that come from another device.
namespace qor::cloud {

/// A name that another device gave, as a file name of its own: its last component, without control characters;
/// `fallback` when nothing of it is left.
QString ownFileName(const QString& name, const QString& fallback);
/// Copies `source` to `target` so that `target` is either whole or untouched. Empty on success, else why not.
QString copyWhole(const QString& source, const QString& target);

} // namespace qor::cloud
