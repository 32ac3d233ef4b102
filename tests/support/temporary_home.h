#pragma once

#include <QString>

/// Points the user's folders of this process and its children at a new temporary folder, which is removed at exit,
/// gives it no session message bus, and makes Qt draw offscreen. Call it first thing in `main`.
void enterTemporaryHome();

/// A path inside the temporary home, or the home itself.
QString temporaryPath(const QString& relativePath = {});
