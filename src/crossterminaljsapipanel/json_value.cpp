#include "crossterminaljsapipanel/json_value.h"

HRESULT KJSONValue::QueryInterface(const QUuid& iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (iid != IID_IJSONValue && iid != IID_IUnknown && iid != IID_IJSONValueBase) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IJSONValue*>(this);
    AddRef();
    return S_OK;
}

qint32 KJSONValue::count() const
{
    return qint32(m_index.size());
}

HRESULT KJSONValue::getItems(std::span<KJSVariant> keys, std::span<KJSVariant> values) const
{
    const std::size_t room = std::min(keys.size(), values.size());
    std::size_t i = 0;
    for (auto entry = m_index.begin(); entry != m_index.end() && i < room; ++entry, ++i) {
        keys[i].assignString(entry->first);
        values[i] = m_values[entry->second];
    }
    return S_OK;
}

HRESULT KJSONValue::clear()
{
    m_index.clear();
    m_values.clear();
    return S_OK;
}

HRESULT KJSONValue::keys(QVector<QString>& out) const
{
    for (const auto& entry : m_index)
        out.append(entry.first);
    return S_OK;
}

bool KJSONValue::contains(const QString& key) const
{
    return m_index.count(key) != 0;
}

HRESULT KJSONValue::getVariant(const QString& key, KJSVariant* out) const
{
    // Texts and lists are shared until written, so a copy is already one of the caller's own.
    if (!out)
        return E_FAIL;
    return getValue(key, *out);
}

HRESULT KJSONValue::setVariant(const QString& key, const KJSVariant& value)
{
    return setValue(key, value);
}

HRESULT KJSONValue::getValue(const QString& key, KJSVariant& out) const
{
    out.clear();
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return E_FAIL;
    out = m_values[found->second];
    return S_OK;
}

HRESULT KJSONValue::setValue(const QString& key, const KJSVariant& value)
{
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_values[found->second] = value;
        return S_OK;
    }
    m_index.emplace(key, m_values.size() + 1);
    m_values.emplace_back(key);
    m_values.push_back(value);
    return S_OK;
}

HRESULT KJSONValue::setBool(const QString& key, bool value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSONValue::setInt(const QString& key, qint32 value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSONValue::setInt64(const QString& key, qint64 value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSONValue::setDouble(const QString& key, double value)
{
    return setValue(key, KJSVariant(value));
}

HRESULT KJSONValue::setString(const QString& key, const QString& value)
{
    KJSVariant text;
    text.assignString(value);
    return setValue(key, text);
}

HRESULT KJSONValue::setValueAlias(const QString& key, const KJSVariant& value)
{
    return setValue(key, value);
}

template<typename T>
T KJSONValue::typed(const QString& key, VARTYPE type, T fallback, T (KJSVariant::*read)() const) const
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

bool KJSONValue::getBool(const QString& key, bool fallback) const
{
    return typed(key, VT_BOOL, fallback, &KJSVariant::toBool);
}

qint32 KJSONValue::getInt(const QString& key, qint32 fallback) const
{
    return typed(key, VT_I4, fallback, &KJSVariant::toInt);
}

qint64 KJSONValue::getInt64(const QString& key, qint64 fallback) const
{
    return typed(key, VT_I8, fallback, &KJSVariant::toInt64);
}

double KJSONValue::getDouble(const QString& key, double fallback) const
{
    return typed(key, VT_R8, fallback, &KJSVariant::toDouble);
}

QString KJSONValue::getString(const QString& key, const QString& fallback) const
{
    KJSVariant value;
    getValue(key, value);
    if (value.type() == VT_EMPTY || value.type() == VT_NULL)
        return fallback;
    return value.toText();
}

HRESULT KJSONValue::getObject(const QString& key, IJSONValue** out) const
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
