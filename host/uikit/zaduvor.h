#pragma once

#include <QString>

/// Small queries about the host.
namespace zaduvor {

/// Whether the host has every feature of `bits`: the configuration value "host/features" (a number, 0 by default).
bool isSupported(quint64 bits);

/// The path with the separators of this system.
QString toNativeSeparators(const QString& path);

} // namespace zaduvor
