/*
 * Copies a file into the service's folder once for each receiving device and tells that device's
 * shells where the copy lies. A call passes the sign-in check, the source check and the choice of
 * receivers before anything is copied. The broadcasts are queued, so they follow the answer that
 * carries the message ids.
 */
#include "cloud/service/send_to_device.h"

#include "cloud/service/client_session.h"
#include "cloud/service/cloud_service.h"
#include "cloud/service/device_registry.h"
#include "cloud/service/lumo_calls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr auto kMethod = "sendFileToMyDevice";
constexpr auto kBroadcastKey = "broadcastFromSendMyDeviceMsg";
constexpr auto kStoreFolder = "sent";
/// A file that the receiver opens as a local file.
constexpr int kLocalFileType = 1;

using qor::cloud::lumo::argument;
using qor::cloud::lumo::result;

/// The name that the copy takes: the last part of the name the sender gave, else of the sender's file.
QString storedName(const QString& given, const QFileInfo& source)
{
    // Keeps what follows the last slash: "a/b.pdf" gives "b.pdf". "a/" leaves nothing and, like
    // "." and "..", falls back to the source's own name, since none of them can name a file.
    const QString name = QFileInfo(given).fileName();
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? source.fileName() : name;
}

/// The record the receiver reads: the copy's own path and the time now, whatever the sender wrote.
QJsonObject record(const QString& name, qint64 size, const QString& path)
{
    return {{"cmd", "push_dialog"},
            {"fid", ""},
            {"fname", name},
            {"fsize", size},
            {"body", path},
            {"type", kLocalFileType},
            {"send_source", 0},
            {"send_time", QDateTime::currentSecsSinceEpoch()},
            {"trigger_method", "menu"}};
}

qor::lumo::LumoIpcResult send(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    const QString& sender = caller.deviceId();
    // The user comes from the session's device and is not read from the arguments, so a caller can
    // send only as the user it is signed in as.
    const QString user = service.userOf(sender);
    if (user.isEmpty())
        return result(kLumoRefused);
    const QFileInfo source(argument(arguments, "filePath"));
    if (!source.isFile() || !source.isReadable())
        return result(kLumoBadArguments);

    const QString target = argument(arguments, "targetDeviceId");
    // With A, B and C signed in and A sending, an empty target gives B and C, and target B gives B
    // alone. Target A, or a device not signed in as this user, gives none.
    QStringList receivers = service.devicesSignedInAs(user);
    receivers.removeAll(sender);
    if (!target.isEmpty())
        receivers = receivers.contains(target) ? QStringList{target} : QStringList{};
    if (receivers.isEmpty())
        return result(kLumoNoTarget);

    const QString name = storedName(argument(arguments, "fileName"), source);
    // Null when the registry has no record of the sender; its name and app id then go out empty.
    const KCloudDeviceRecord* from = service.registry().device(sender);
    QStringList messages;
    for (const QString& receiver : receivers) {
        const QString messageId = QString::number(service.nextId());
        // Each receiver gets a copy of its own, so that opening or deleting one leaves the others.
        const QString folder =
            QDir(service.folder()).filePath(QStringLiteral("%1/%2/%3").arg(kStoreFolder, receiver, messageId));
        // The message id is part of the folder, as in sent/<receiver>/<id>/<name>. Two files of
        // the same name thus do not meet, which matters because QFile::copy refuses to overwrite.
        const QString copy = QDir(folder).filePath(name);
        if (!QDir().mkpath(folder) || !QFile::copy(source.filePath(), copy))
            return result(kLumoBadArguments);
        // The record travels as Base64 inside the outer JSON, so its path and name need no
        // escaping for the broadcast.
        const QByteArray data = QJsonDocument(record(name, source.size(), copy)).toJson(QJsonDocument::Compact);
        const QJsonObject message{{"data", QString::fromLatin1(data.toBase64())},
                                  {"msgId", messageId},
                                  {"fromDeviceName", from ? from->name : QString()},
                                  {"fromAppId", from ? from->appId : QString()},
                                  {"fromUserId", user},
                                  {"fromDeviceId", sender}};
        qor::cloud::lumo::broadcastAfterReply(service, service.shellsOf(receiver),
                                              qor::cloud::lumo::broadcast(kBroadcastKey, message));
        messages << messageId;
    }
    // One id for each receiver, in the order they were served: 7 and 8 give "7,8".
    return result(kLumoSuccess, {{"msgId", messages.join(',').toStdString()}});
}

} // namespace

void addSendToDevice(KCloudService& service)
{
    // The handler holds the service by reference, so the service must outlive it.
    service.addMethod(kMethod, [&service](KClientSession& caller, const KLumoArguments& arguments) {
        return send(service, caller, arguments);
    });
}
