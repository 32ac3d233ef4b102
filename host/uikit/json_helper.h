#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <json/value.h>

/// Conversions between the two JSON libraries of the suite: Qt's, in which pages and services build their data, and
/// JsonCpp, in which page answers and device-bus records are written. Texts are compact and UTF-8.
class JsonHelper
{
public:
    /// The object that `text` holds; an empty object for text that is not a JSON object.
    static QJsonObject convertStringToQJson(const QString& text);
    static QString convertQJsonToString(const QJsonObject& object);
    static QString convertQJsonToString(const QJsonArray& array);

    static Json::Value convertQJsonToJsonCpp(const QJsonObject& object);
    static Json::Value convertQJsonToJsonCpp(const QJsonArray& array);
    static Json::Value convertQJsonToJsonCpp(const QJsonValue& value);

    /// The JSON form of a variant: null for an invalid one; booleans; whole numbers exactly, also beyond 2^53; maps
    /// and lists member by member; anything else as its text.
    static Json::Value variantToJsonValue(const QVariant& value);
    /// The compact JSON text of a map, list or plain value.
    static QString convertVariantToString(const QVariant& value);

    /// The compact JsonCpp text of `value`, without a final line feed.
    static QString jsonSerialize(const Json::Value& value);
};
