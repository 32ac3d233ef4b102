#pragma once

#include <QStringList>

class KVelkaApplication;
class KVelkaMainWindow;

/// The real frame with the add-on, offscreen in the temporary home, made once for the whole run: Qt allows one
/// application per process, so every benchmark shares it.
KVelkaApplication& runningFrame();

/// Text files below the temporary home, written on the first request for each name.
QStringList benchDocuments(const QString& prefix, int count);
