#pragma once

#include <QString>

#include <map>
#include <string>

class QObject;

namespace SoftBus::Business {

using CloudArguments = std::map<std::string, std::string>;

/// Calls `method` of the cloud service through "lumoIpcCall"; the reply reaches the invokable `replySlot` (a bare
/// name) of `receiver` as (bool ok, QString requestId, LumoIpcResult result), after this call has returned. The
/// arguments are UTF-8 texts. Answers the request id: empty when the call was not sent, for want of an application
/// or a cloud-service proxy.
QString callCloudService(const std::string& method, CloudArguments arguments, QObject* receiver,
                         const QString& replySlot);

} // namespace SoftBus::Business
