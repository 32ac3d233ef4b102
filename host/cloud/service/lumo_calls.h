#pragma once

#include "cloud/service/cloud_service.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

/// What the parts of the service share to answer calls and to word broadcasts.
namespace qor::cloud::lumo {

/// The argument `key`, as text; empty when the call has none.
QString argument(const KLumoArguments& arguments, const char* key);
qor::lumo::LumoIpcResult result(int state, KLumoArguments values = {});
/// The answer of the calls whose "response" is a JSON text with "msg" (and "data" when given).
qor::lumo::LumoIpcResult response(const QJsonObject& data = {});
/// The broadcast "act=broadcast&<key>=<JSON>". The readers split a broadcast on "&", and some of its values on "|",
/// so both stand escaped inside the JSON's texts, where nothing else may hold them.
QString broadcast(const char* key, const QJsonObject& value);
/// Sends the broadcast to each session once the reply to the call being served has gone out.
void broadcastAfterReply(KCloudService& service, const QList<KClientSession*>& sessions, const QString& text);

} // namespace qor::cloud::lumo
