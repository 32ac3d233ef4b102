#pragma once

#include <QString>
#include <QVariant>

/// The suite's configuration: component switches, configuration values, configuration-center values and remote
/// configuration share one INI file under the home, `qor.ini`. docs/settings.md lists every key with its default.
/// Each read sees the file as it is now; any thread may read and write.
namespace plx::config {

/// `<home>/qor.ini`.
QString filePath();

/// The value stored under `key` ("section/name"), or `defaultValue` when the file does not hold it.
QVariant value(const QString& key, const QVariant& defaultValue = {});

/// Stores a value at once. The shell sets its switches this way, and tests theirs.
void setValue(const QString& key, const QVariant& value);

} // namespace plx::config

/// Component switches ("switch/<name>") and configuration values ("<group>/<key>") of the suite.
namespace plx::tovc {

/// Whether a component of the suite is switched on. A switch that is neither stored nor known is off.
bool support(const QString& name);

/// A configuration value; empty when the file does not hold it. `ok`, when given, tells whether it does.
QString value(const QString& group, const QString& key, bool* ok = nullptr);

} // namespace plx::tovc

/// The configuration center ("zfc/<key>").
namespace plx::zfc {

/// The value stored under `key`, read afresh from the file, or `defaultValue`.
QVariant flushRead(const QString& key, const QVariant& defaultValue = {});

} // namespace plx::zfc
