#pragma once

#include <QString>

/// Whether some process of this machine holds the lock file at `path`: it exists and names a live process of this
/// host. Creates, takes and changes nothing; a lock whose holder has died counts as free.
bool isLockFileHeld(const QString& path);
