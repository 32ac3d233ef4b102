/*
 * Checks the bridge between Qt's JSON types, Qt variants and JsonCpp values. Text is parsed into
 * Qt objects, while the way out goes through JsonCpp, whose compact output the tests compare
 * character by character.
 */
#include "uikit/json_helper.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(JsonHelper, ReadsOnlyObjectsFromText)
{
    EXPECT_EQ(JsonHelper::convertStringToQJson(QStringLiteral(R"({"a":[1,"b"]})")),
              (QJsonObject{{"a", QJsonArray{1, "b"}}}));
    // An array, broken text and empty text all give an empty object, so a caller cannot tell them
    // from a parsed {}.
    for (const QString& text : {QStringLiteral("[1]"), QStringLiteral("nonsense"), QStringLiteral("")})
        EXPECT_TRUE(JsonHelper::convertStringToQJson(text).isEmpty()) << text.toStdString();
}

TEST(JsonHelper, WritesVariantsAsJsonCppValues)
{
    // A variant without a value becomes null, but a null string becomes "". 9007199254740993 is 2
    // to the power of 53 plus 1, which a double would round to 9007199254740992, so integers must
    // not pass through one. Keys come out in ascending order.
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(), QStringLiteral("null")},
        {QString(), QStringLiteral(R"("")")},
        {true, QStringLiteral("true")},
        {qint64(9007199254740993), QStringLiteral("9007199254740993")},
        {quint64(18446744073709551615ULL), QStringLiteral("18446744073709551615")},
        {-3, QStringLiteral("-3")},
        {1.5, QStringLiteral("1.5")},
        {QStringLiteral("Ärger \"quoted\""), QStringLiteral(R"("Ärger \"quoted\"")")},
        {QVariantMap{{"b", QVariantList{1, "x"}}, {"a", QVariantMap{}}}, QStringLiteral(R"({"a":{},"b":[1,"x"]})")},
        {QStringList{"x", "y"}, QStringLiteral(R"(["x","y"])")},
        {QJsonObject{{"n", 2.0}, {"f", 2.5}}, QStringLiteral(R"({"f":2.5,"n":2})")},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(JsonHelper::convertVariantToString(value), text) << text.toStdString();
}

TEST(JsonHelper, TurnsQtJsonIntoJsonCppMemberByMember)
{
    // 1e30 exceeds every 64-bit integer and has to stay a floating-point number, while 7 is
    // written without a fraction.
    const QJsonObject object{{"list", QJsonArray{true, QJsonValue::Null, 7}}, {"name", "x"}, {"size", 1e30}};
    EXPECT_EQ(JsonHelper::jsonSerialize(JsonHelper::convertQJsonToJsonCpp(object)),
              QStringLiteral(R"({"list":[true,null,7],"name":"x","size":1e+30})"));
    EXPECT_EQ(JsonHelper::convertQJsonToString(object),
              QStringLiteral(R"({"list":[true,null,7],"name":"x","size":1e+30})"));
    EXPECT_EQ(JsonHelper::convertQJsonToString(QJsonArray{1, "a"}), QStringLiteral(R"([1,"a"])"));
}
