#pragma once

#include <QJsonObject>
#include <QVariant>

#include <json/value.h>

namespace SoftBus::Business {

// The answers and event payloads of the device pages' handlers. `data` goes in its JSON form: lists and maps member
// by member, anything else as the plain value (whole numbers exactly, also beyond 2^53).

/// result["success"] = success, result["data"] = data; other members stay.
void setJsResult(Json::Value& result, const QVariant& data, bool success);
/// result["code"] = code, result["success"] = (code == 0), result["data"] = data; other members stay.
void setJsResult(Json::Value& result, const QVariant& data, int code);

/// {"success", "data"}
QJsonObject makeJsResult(const QVariant& data, bool success);
/// {"success": code == 0, "data", "code"}
QJsonObject makeJsResult(const QVariant& data, int code);

} // namespace SoftBus::Business
