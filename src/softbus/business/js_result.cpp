#include "softbus/business/js_result.h"

#include "uikit/json_helper.h"

#include <QJsonArray>

namespace SoftBus::Business {

namespace {

constexpr auto kSuccess = "success";
constexpr auto kData = "data";
constexpr auto kCode = "code";

Json::Value jsonOf(const QVariant& data)
{
    const QJsonValue value = QJsonValue::fromVariant(data);
    if (value.isArray())
        return JsonHelper::convertQJsonToJsonCpp(value.toArray());
    if (value.isObject())
        return JsonHelper::convertQJsonToJsonCpp(value.toObject());
    return JsonHelper::variantToJsonValue(data);
}

} // namespace

void setJsResult(Json::Value& result, const QVariant& data, bool success)
{
    result[kSuccess] = success;
    result[kData] = jsonOf(data);
}

void setJsResult(Json::Value& result, const QVariant& data, int code)
{
    result[kCode] = code;
    result[kSuccess] = code == 0;
    result[kData] = jsonOf(data);
}

QJsonObject makeJsResult(const QVariant& data, bool success)
{
    return {{kSuccess, success}, {kData, QJsonValue::fromVariant(data)}};
}

QJsonObject makeJsResult(const QVariant& data, int code)
{
    return {{kSuccess, code == 0}, {kData, QJsonValue::fromVariant(data)}, {kCode, code}};
}

} // namespace SoftBus::Business
