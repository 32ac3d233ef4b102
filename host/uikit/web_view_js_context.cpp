/*
 * Stores a page's call as one JSON object and reads its members back as Qt variants.
 */
#include "uikit/web_view_js_context.h"

#include "uikit/web_view_bridge.h"

// Leaves the call id empty and the bridge null.
KxWebViewJSContext::KxWebViewJSContext(const QString& method, const QJsonObject& params)
    : m_call{{kMethodKey, method}, {kParamsKey, params}}
{
}

KxWebViewJSContext::KxWebViewJSContext(const QString& method, const QJsonValue& params, QString callId,
                                       KxWebViewBridge* bridge)
    : m_call{{kMethodKey, method}, {kParamsKey, params}}
    , m_callId(std::move(callId))
    , m_bridge(bridge)
{
}

QVariant KxWebViewJSContext::getValue(const QString& key, const QVariant& defaultValue) const
{
    const auto member = m_call.constFind(key);
    // An explicit JSON null counts as missing too, so the caller gets the default.
    if (member == m_call.constEnd() || member->isUndefined() || member->isNull())
        return defaultValue;
    return member->toVariant();
}

QVariantMap KxWebViewJSContext::getMap(const QString& key) const
{
    // A missing or non-object member converts to an empty object.
    return m_call.value(key).toObject().toVariantMap();
}
