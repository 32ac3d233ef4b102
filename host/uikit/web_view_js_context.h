#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <json/value.h>

class KxWebViewBridge;

/// One call of a page: its method, its arguments and the answer that the method writes. A copy may be kept and
/// answered later through `KxWebViewAsynJSObject::publishResult`, also more than once; an answer whose page has gone
/// is dropped. GUI thread only.
class KxWebViewJSContext
{
public:
    /// The members of a call.
    static constexpr const char* kMethodKey = "method";
    static constexpr const char* kParamsKey = "params";

    KxWebViewJSContext() = default;
    /// A call that no page made, for calling a page method directly; publishing it does nothing.
    KxWebViewJSContext(const QString& method, const QJsonObject& params);

    /// The member `key` of the call, which holds "method" (the name that the page called) and "params" (the
    /// arguments), or `defaultValue` when the call has no such member.
    QVariant getValue(const QString& key, const QVariant& defaultValue = {}) const;
    /// The member `key` of the call as a map: `getMap("params")` gives the arguments. Empty when it is no object.
    QVariantMap getMap(const QString& key) const;

    /// The answer. A method that leaves it null sends nothing when it returns, unless it asks for the default.
    Json::Value& result() { return m_result; }
    const Json::Value& result() const { return m_result; }

    /// On: the page is answered when the method returns even when the method set no result (it then gets {}).
    void setDefaultPublishResult(bool publish) { m_defaultPublish = publish; }
    bool isDefaultPublishResult() const { return m_defaultPublish; }

private:
    friend class KxWebViewBridge;
    KxWebViewJSContext(const QString& method, const QJsonValue& params, QString callId, KxWebViewBridge* bridge);

    QJsonObject m_call;
    Json::Value m_result;
    bool m_defaultPublish = false;
    QString m_callId;
    QPointer<KxWebViewBridge> m_bridge;
};

Q_DECLARE_METATYPE(KxWebViewJSContext)
