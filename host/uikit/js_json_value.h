#pragma once

#include "uikit/js_variant.h"

#include <QVector>

#include <span>

inline const QUuid IID_IJSONValueBase{"{E4A83D17-52C9-4B6F-8E30-0C97F5B21AD8}"};
inline const QUuid IID_IJSONValue{"{2D60B9F3-C814-47A5-9A1D-63F8E07C5B92}"};

/// The root of the script core's JSON objects.
class IJSONValueBase : public IUnknown
{
};

/// A JSON object of named values, through which extension objects hand structured results to pages. Keys come
/// out in ascending order. The core calls the operations in this order.
class IJSONValue : public IJSONValueBase
{
public:
    virtual qint32 count() const = 0;
    /// Fills up to as many pairs as both lists hold, in key order.
    virtual HRESULT getItems(std::span<KJSVariant> keys, std::span<KJSVariant> values) const = 0;
    virtual HRESULT clear() = 0;
    /// Appends the keys to `out`.
    virtual HRESULT keys(QVector<QString>& out) const = 0;
    virtual bool contains(const QString& key) const = 0;
    /// A copy of its own of the value; E_FAIL and an empty `out` for a missing key.
    virtual HRESULT getVariant(const QString& key, KJSVariant* out) const = 0;
    virtual HRESULT setVariant(const QString& key, const KJSVariant& value) = 0;
    virtual HRESULT getValue(const QString& key, KJSVariant& out) const = 0;
    virtual HRESULT setValue(const QString& key, const KJSVariant& value) = 0;
    virtual HRESULT setBool(const QString& key, bool value) = 0;
    virtual HRESULT setInt(const QString& key, qint32 value) = 0;
    virtual HRESULT setInt64(const QString& key, qint64 value) = 0;
    virtual HRESULT setDouble(const QString& key, double value) = 0;
    virtual HRESULT setString(const QString& key, const QString& value) = 0;
    virtual HRESULT setValueAlias(const QString& key, const KJSVariant& value) = 0;
    virtual bool getBool(const QString& key, bool fallback) const = 0;
    virtual qint32 getInt(const QString& key, qint32 fallback) const = 0;
    virtual qint64 getInt64(const QString& key, qint64 fallback) const = 0;
    virtual double getDouble(const QString& key, double fallback) const = 0;
    virtual QString getString(const QString& key, const QString& fallback) const = 0;
    /// The JSON object held under `key`, with a reference for the caller; `out` is written only on success.
    virtual HRESULT getObject(const QString& key, IJSONValue** out) const = 0;
};
