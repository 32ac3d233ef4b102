#pragma once

#include "uikit/js_json_value.h"

#include <QJsonValue>

#include <map>

/// The script core's JSON object of named values: pages hand objects to extension objects' methods in it, and
/// extension objects answer in it. Made with one reference, filled, handed on, and deleted with the last reference.
class KJSJsonObject final : public KJSRefCounted<IJSONValue>
{
public:
    HRESULT QueryInterface(const QUuid& iid, void** out) override;

    qint32 count() const override;
    HRESULT getItems(std::span<KJSVariant> keys, std::span<KJSVariant> values) const override;
    HRESULT clear() override;
    HRESULT keys(QVector<QString>& out) const override;
    bool contains(const QString& key) const override;
    HRESULT getVariant(const QString& key, KJSVariant* out) const override;
    HRESULT setVariant(const QString& key, const KJSVariant& value) override;
    HRESULT getValue(const QString& key, KJSVariant& out) const override;
    HRESULT setValue(const QString& key, const KJSVariant& value) override;
    HRESULT setBool(const QString& key, bool value) override;
    HRESULT setInt(const QString& key, qint32 value) override;
    HRESULT setInt64(const QString& key, qint64 value) override;
    HRESULT setDouble(const QString& key, double value) override;
    HRESULT setString(const QString& key, const QString& value) override;
    HRESULT setValueAlias(const QString& key, const KJSVariant& value) override;
    bool getBool(const QString& key, bool fallback) const override;
    qint32 getInt(const QString& key, qint32 fallback) const override;
    qint64 getInt64(const QString& key, qint64 fallback) const override;
    double getDouble(const QString& key, double fallback) const override;
    QString getString(const QString& key, const QString& fallback) const override;
    HRESULT getObject(const QString& key, IJSONValue** out) const override;

private:
    /// The stored value converted to `type`; the fallback when there is none, 0 when it does not convert.
    template<typename T>
    T typed(const QString& key, VARTYPE type, T fallback, T (KJSVariant::*read)() const) const;

    std::map<QString, KJSVariant> m_values;
};

namespace KJSApiUtil {
/// A page's JSON value as the script core's: objects become `KJSJsonObject`s, arrays lists, whole numbers that
/// fit 32 bits VT_I4.
KJSVariant convertJsonToJSVariant(const QJsonValue& value);
} // namespace KJSApiUtil
