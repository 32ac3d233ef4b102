/*
 * Turns the outcome of a call into its answer and a JSON value into broadcast text. Broadcasts
 * meant to follow an answer are queued with the service, not sent on the spot.
 */
#include "cloud/service/lumo_calls.h"

#include "cloud/service/client_session.h"

#include <QJsonDocument>
#include <QPointer>

namespace qor::cloud::lumo {

QString argument(const KLumoArguments& arguments, const char* key)
{
    const auto found = arguments.find(key);
    return found == arguments.end() ? QString() : QString::fromStdString(found->second);
}

qor::lumo::LumoIpcResult result(int state, KLumoArguments values)
{
    qor::lumo::LumoIpcResult answer;
    answer.state = state;
    answer.resultMap = std::move(values);
    return answer;
}

qor::lumo::LumoIpcResult response(const QJsonObject& data)
{
    QJsonObject object{{QStringLiteral("msg"), QStringLiteral("success")}};
    if (!data.isEmpty())
        object.insert(QStringLiteral("data"), data);
    return result(kLumoSuccess, {{"response", QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString()}});
}

QString broadcast(const char* key, const QJsonObject& value)
{
    QByteArray json = QJsonDocument(value).toJson(QJsonDocument::Compact);
    json.replace('&', "\\u0026").replace('|', "\\u007c");
    return QStringLiteral("act=broadcast&%1=%2").arg(QLatin1String(key), QString::fromUtf8(json));
}

void broadcastAfterReply(KCloudService& service, const QList<KClientSession*>& sessions, const QString& text)
{
    for (KClientSession* session : sessions) {
        // A session may be gone before the queued call runs; its QPointer is then null and nothing
        // is sent.
        service.afterReply([session = QPointer(session), text] {
            if (session)
                session->sendBroadcast(text);
        });
    }
}

} // namespace qor::cloud::lumo
