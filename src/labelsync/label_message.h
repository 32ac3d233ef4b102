#pragma once

#include <QString>

class QJsonObject;

// The texts of the label messages that pass between the user's devices.

/// Copies the object's "cmd" into `cmd` when it is a JSON text; otherwise false, and `cmd` stays as it was.
bool parseNoticeCmd(QString& cmd, const QJsonObject& object);

/// An object as compact JSON text, its members in key order.
QString compactJsonText(const QJsonObject& object);

/// The text of the label message {"cmd": cmd, "data": data}.
QString labelMessageText(const QString& cmd, const QJsonObject& data);
