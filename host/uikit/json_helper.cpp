#include "uikit/json_helper.h"

#include <QJsonDocument>

#include <cmath>

#include <json/writer.h>

namespace {

QString compact(const QJsonDocument& document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

// Whole numbers within this range are written without a fraction.
constexpr double kLargestWholeDouble = 9007199254740992.0; // 2^53

Json::Value fromMap(const auto& map)
{
    Json::Value result(Json::objectValue);
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        result[entry.key().toStdString()] = JsonHelper::variantToJsonValue(entry.value());
    return result;
}

} // namespace

QJsonObject JsonHelper::convertStringToQJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString JsonHelper::convertQJsonToString(const QJsonObject& object)
{
    return compact(QJsonDocument(object));
}

QString JsonHelper::convertQJsonToString(const QJsonArray& array)
{
    return compact(QJsonDocument(array));
}

Json::Value JsonHelper::convertQJsonToJsonCpp(const QJsonObject& object)
{
    Json::Value result(Json::objectValue);
    for (auto member = object.begin(); member != object.end(); ++member)
        result[member.key().toStdString()] = convertQJsonToJsonCpp(member.value());
    return result;
}

Json::Value JsonHelper::convertQJsonToJsonCpp(const QJsonArray& array)
{
    Json::Value result(Json::arrayValue);
    for (const QJsonValue& element : array)
        result.append(convertQJsonToJsonCpp(element));
    return result;
}

Json::Value JsonHelper::convertQJsonToJsonCpp(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // Qt keeps every number as a double; one that is whole stays whole in the text.
        const double number = value.toDouble();
        if (std::abs(number) <= kLargestWholeDouble && std::trunc(number) == number)
            return static_cast<Json::Int64>(number);
        return number;
    }
    case QJsonValue::String:
        return value.toString().toStdString();
    case QJsonValue::Array:
        return convertQJsonToJsonCpp(value.toArray());
    case QJsonValue::Object:
        return convertQJsonToJsonCpp(value.toObject());
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return Json::nullValue;
}

Json::Value JsonHelper::variantToJsonValue(const QVariant& value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Json::nullValue;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Json::Int64(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Json::UInt64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QVariantMap:
        return fromMap(value.toMap());
    case QMetaType::QVariantHash:
        return fromMap(value.toHash());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json::Value result(Json::arrayValue);
        for (const QVariant& element : value.toList())
            result.append(variantToJsonValue(element));
        return result;
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument:
        return convertQJsonToJsonCpp(QJsonValue::fromVariant(value));
    default:
        return value.toString().toStdString();
    }
}

QString JsonHelper::convertVariantToString(const QVariant& value)
{
    return jsonSerialize(variantToJsonValue(value));
}

QString JsonHelper::jsonSerialize(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(builder, value));
}
