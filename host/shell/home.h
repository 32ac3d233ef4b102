#pragma once

#include <QString>

/// Makes `home` ready to keep the shell's state: creates it, private to the user, when it is missing, and checks
/// that files can be written there. False, with the reason in `error`, when it cannot be used.
bool prepareHome(const QString& home, QString* error);
