#pragma once

#include <QString>

class QJsonObject;

/// Copies the object's "cmd" into `cmd` when it is a JSON text; otherwise false, and `cmd` stays as it was.
bool parseNoticeCmd(QString& cmd, const QJsonObject& object);
