#pragma once

#include "shell/command_line.h"

/// Writes what the command line decides into the suite's configuration under the home, for the frame and the
/// add-on to read. Call it in the process that holds the home, after the home is set and before the application
/// exists: some values are read once per process.
void writePanelSwitches(KQorPanel panel);
void writeDeviceName(const QString& name);

/// The user to sign in: the one of `--user`, nobody after `--signed-out`, else the one of the last run.
QString chooseAccount(const KQorOptions& options);
/// Keeps `userId` (empty: nobody) as the account of the next run.
void rememberAccount(const QString& userId);
