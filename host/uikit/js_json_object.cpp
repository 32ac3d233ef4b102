#include "uikit/js_json_object.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

HRESULT KJSJsonObject::QueryInterface(const QUuid& iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (iid != IID_IJSONValue && iid != IID_IJSONValueBase && iid != IID_IUnknown) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IJSONValue*>(this);
    AddRef();
    return S_OK;
}

qint32 KJSJsonObject::count() const
{
    return qint32(m_values.size());
}

HRESULT KJSJsonObject::getItems(std::span<KJSVariant> keys, std::span<KJSVariant> values) const
{
    std::size_t i = 0;
    const std::size_t room = std::min(keys.size(), values.size());
    for (auto entry = m_values.begin(); entry != m_values.end() && i < room; ++entry, ++i) {
        keys[i].assignString(entry->first);
        values[i] = entry->second;
    }
    return S_OK;
}

HRESULT KJSJsonObject::clear()
{
    m_values.clear();
    return S_OK;
}

HRESULT KJSJsonObject::keys(QVector<QString>& out) const
{
    for (const auto& entry : m_values)
        out.append(entry.first);
    return S_OK;
}

bool KJSJsonObject::contains(const QString& key) const
{
    return m_values.count(key) != 0;
}

HRESULT KJSJsonObject::getVariant(const QString& key, KJSVariant* out) const
{
    // Texts and lists are shared until written, so a copy is already one of the caller's own.
    if (!out)
        return E_FAIL;
    return getValue(key, *out);
}

HRESULT KJSJsonObject::setVariant(const QString& key, const KJSVariant& value)
{
    return setValue(key, value);
}

HRESULT KJSJsonObject::getValue(const QString& key, KJSVariant& out) const
{
    out.clear();
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return E_FAIL;
    out = found->second;
    return S_OK;
}

HRESULT KJSJsonObject::setValue(const QString& key, const KJSVariant& value)
{
    m_values[key] = value;
    return S_OK;
}

HRESULT KJSJsonObject::setBool(const QString& key, bool value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSJsonObject::setInt(const QString& key, qint32 value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSJsonObject::setInt64(const QString& key, qint64 value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSJsonObject::setDouble(const QString& key, double value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSJsonObject::setString(const QString& key, const QString& value)
{
    KJSVariant text;
    text.assignString(value);
    return setValue(key, text);
}

HRESULT KJSJsonObject::setValueAlias(const QString& key, const KJSVariant& value)
{
    return setValue(key, value);
}

template<typename T>
T KJSJsonObject::typed(const QString& key, VARTYPE type, T fallback, T (KJSVariant::*read)() const) const
{
    KJSVariant value;
    getValue(key, value);
    if (value.type() == VT_EMPTY || value.type() == VT_NULL)
        return fallback;
    KJSVariant converted;
    if (!succeeded(converted.changeType(type, &value)))
        return T();
    return (converted.*read)();
}

bool KJSJsonObject::getBool(const QString& key, bool fallback) const
{
    return typed(key, VT_BOOL, fallback, &KJSVariant::toBool);
}

qint32 KJSJsonObject::getInt(const QString& key, qint32 fallback) const
{
    return typed(key, VT_I4, fallback, &KJSVariant::toInt);
}

qint64 KJSJsonObject::getInt64(const QString& key, qint64 fallback) const
{
    return typed(key, VT_I8, fallback, &KJSVariant::toInt64);
}

double KJSJsonObject::getDouble(const QString& key, double fallback) const
{
    return typed(key, VT_R8, fallback, &KJSVariant::toDouble);
}

QString KJSJsonObject::getString(const QString& key, const QString& fallback) const
{
    KJSVariant value;
    if (!succeeded(getValue(key, value)) || value.type() == VT_NULL)
        return fallback;
    return value.toText();
}

HRESULT KJSJsonObject::getObject(const QString& key, IJSONValue** out) const
{
    if (!out)
        return E_FAIL;
    KJSVariant value;
    if (!succeeded(getValue(key, value)) || value.type() == VT_NULL)
        return E_FAIL;
    // Only types 9 and 13 hold an interface; a text kind whose low bits read 13 is no object.
    auto object = queryInterface<IJSONValue>(value.unknown(), IID_IJSONValue);
    if (!object)
        return E_FAIL;
    *out = object.take();
    return S_OK;
}

KJSVariant KJSApiUtil::convertJsonToJSVariant(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return KJSVariant(value.toBool());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const bool whole = std::floor(number) == number && std::abs(number) <= std::numeric_limits<qint32>::max();
        return whole ? KJSVariant(qint32(number)) : KJSVariant(number);
    }
    case QJsonValue::String:
        return KJSVariant(value.toString());
    case QJsonValue::Array: {
        KJSVariantList items;
        for (const QJsonValue item : value.toArray())
            items.push_back(convertJsonToJSVariant(item));
        return KJSVariant(std::move(items));
    }
    case QJsonValue::Object: {
        const auto object = KJSPtr<KJSJsonObject>::adopt(new KJSJsonObject);
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            object->setValue(it.key(), convertJsonToJSVariant(it.value()));
        return KJSVariant(object.get(), VT_UNKNOWN);
    }
    case QJsonValue::Null:
        return KJSVariant::null();
    default:
        return {};
    }
}
