#pragma once

#include "cloud/lumo_types.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

/// A cloud-service proxy that keeps each call for the test to answer, in place of the service. `Proxy` is the kit's
/// proxy or one of its subclasses.
template<typename Proxy>
class RecordingProxy : public Proxy
{
public:
    struct Call
    {
        QString callName;
        qor::lumo::LumoIpcArg argument;
        QPointer<QObject> receiver;
        QString replySlot;
        QString requestId;
    };

    using Proxy::Proxy;

    QString asyncCall(const QString& callName, QGenericArgument argument, QObject* receiver,
                      const QString& replySlot) override
    {
        if (refuse)
            return {};
        QString requestId = "request-" + QString::number(calls.size() + 1);
        // Only "lumoIpcCall" carries a LumoIpcArg; the other calls are kept with an empty one.
        const QByteArray type(argument.name());
        const bool lumoArgument = type == "LumoIpcArg" || type == "qor::lumo::LumoIpcArg";
        calls.push_back(
            {callName,
             lumoArgument ? *static_cast<const qor::lumo::LumoIpcArg*>(argument.data()) : qor::lumo::LumoIpcArg(),
             receiver, replySlot, requestId});
        return requestId;
    }

    /// Answers call `index` at its reply slot, found by name as the service's proxy finds it.
    void answer(size_t index, bool ok, const qor::lumo::LumoIpcResult& result = {})
    {
        const Call& call = calls.at(index);
        ASSERT_TRUE(QMetaObject::invokeMethod(call.receiver, call.replySlot.toLatin1(), Q_ARG(bool, ok),
                                              Q_ARG(QString, call.requestId),
                                              QGenericArgument("LumoIpcResult", &result)));
    }

    static qor::lumo::LumoIpcResult result(int state, std::map<std::string, std::string> values = {})
    {
        qor::lumo::LumoIpcResult result;
        result.state = state;
        result.resultMap = std::move(values);
        return result;
    }

    /// Sends `event` as a "SoftBusEvent" broadcast.
    void broadcast(const QJsonObject& event, bool force = true)
    {
        const QByteArray payload = QJsonDocument(event).toJson(QJsonDocument::Compact).toBase64();
        emit this->lumoEventObject()->signal_broadcast(
            QString("act=broadcast&%1SoftBusEvent=%2").arg(force ? "force=true&" : "", QString::fromLatin1(payload)));
    }

    bool refuse = false;
    std::vector<Call> calls;
};

using RecordingCloudProxy = RecordingProxy<KCloudSvrProxy>;

/// The suite's application with a recording cloud-service proxy.
class RecordingCloudApplication : public KCoreApplication
{
public:
    using KCoreApplication::KCoreApplication;

    KCloudSvrProxy* cloudSvrProxy() const override { return cloud; }

    RecordingCloudProxy* const cloud = new RecordingCloudProxy(getAccountSDK(), this);
};
