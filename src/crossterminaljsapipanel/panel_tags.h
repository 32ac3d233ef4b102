#pragma once

#include <QString>

#include <optional>

/// Opening and closing a tab of a work area, as the panel's page and the child view's page ask for it. `caller`
/// names the page method in the log lines.
namespace KCrossTerminalTags {

/// Activates the item's tab, first moving an area that no window shows into a new window; false, with a log line,
/// for an id that names no area or no item of it.
bool openTag(const QString& caller, const QString& workAreaId, const QString& tagId);
/// Asks the item's tab to close (with `closeMode` when given), or removes an item that has no tab; false, with a log
/// line, when something is missing.
bool closeTag(const QString& caller, const QString& workAreaId, const QString& tagId, std::optional<int> closeMode);

} // namespace KCrossTerminalTags
