#include "uikit/js_api_util.h"

#include <QJsonDocument>

namespace {

constexpr qint32 kNoErrorCode = -1;

QVariant toQVariant(const KJSVariant& value, int depth);

// Deeper than any answer of a page; a cycle of objects ends here.
constexpr int kMaxDepth = 64;

QVariantMap toMap(const KJSVariant& value, int depth)
{
    QVariantMap map;
    const auto json = queryInterface<IJSONValue>(value.unknown(), IID_IJSONValue);
    if (!json || depth > kMaxDepth)
        return map;
    QVector<QString> keys;
    json->keys(keys);
    for (const QString& key : keys) {
        KJSVariant item;
        json->getValue(key, item);
        map.insert(key, toQVariant(item, depth + 1));
    }
    return map;
}

QVariant toQVariant(const KJSVariant& value, int depth)
{
    switch (value.type()) {
    case VT_BOOL:
        return value.toBool();
    case VT_I4:
        return value.toInt();
    case VT_I8:
        return value.toInt64();
    case VT_R8:
        return value.toDouble();
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return toMap(value, depth);
    case KJS_VT_ARRAY: {
        QVariantList list;
        for (const KJSVariant& item : value.list())
            list << toQVariant(item, depth + 1);
        return list;
    }
    default:
        return KJSVariant::isTextType(value.type()) ? QVariant(value.toText()) : QVariant();
    }
}

} // namespace

QVariantMap KJSApiUtil::convertJSVariantToQVariantMap(const KJSVariant& value)
{
    return toMap(value, 0);
}

QString KJSApiUtil::convertQJsonObjectToJsonString(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void KJSApiUtil::setRetVal(KJSVariant& result, qint32 code, const QString& text, IJSONValue* json)
{
    if (code != kNoErrorCode)
        result = KJSVariant::error(code);
    else if (json)
        result = KJSVariant(json, VT_UNKNOWN);
    else
        result.assignString(text);
}
