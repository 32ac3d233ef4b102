#pragma once

#include <QString>

/// The folder of this device's short-lived shared objects: locks and signals that the processes of one home share.
/// It lies in the user's runtime folder, which the system empties at logout, and is the user's alone. Made on
/// first use; empty when it cannot be made.
QString deviceRuntimeFolder();
