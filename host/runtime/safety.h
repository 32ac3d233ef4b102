#pragma once

#include <QString>

namespace plx::safety {

/// Checks on what the suite hands to other programs.
class KProcess
{
public:
    /// True only for an existing regular file on this machine that can be opened without running anything: not
    /// executable, not a program, script or desktop entry by its content or by its name. The system's default
    /// handler may be given only such a file.
    static bool checkLocalFileSafe(const QString& path);
};

} // namespace plx::safety
