#include "softbus/business/communicator_ipc.h"

#include "softbus/business/broadcast.h"
#include "softbus/protocol/wire_codec.h"

#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "workarea/log.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace SoftBus::Business {

namespace {

constexpr auto kServiceMethod = "requestSoftBusCommunicator";
constexpr auto kMethodKey = "__method__";
constexpr auto kSendMethod = "send";
constexpr auto kListenMethod = "listenMessage";
constexpr auto kContentKey = "content";
constexpr auto kOperationKey = "operation";
constexpr auto kReturnKey = "__return__";
constexpr auto kCodeKey = "__code__";
constexpr auto kActionKey = "__action__";
constexpr auto kBroadcastAction = "broadcast";
constexpr auto kEventKey = "SoftBusEvent";
constexpr auto kReplySlotPrefix = "ipc_";

/// The decimal task id at the start of `text`, after blanks; none when it has no digits or does not fit.
std::optional<qint64> taskIdOf(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long taskId = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    return taskId;
}

/// Whether the call went through; if not, `callback` has heard the failure, once.
bool callTaken(bool ok, const LumoIpcResult& result, const ContentCallback& callback)
{
    if (!ok)
        callback(Error::kCloudCallFailed, {});
    else if (result.state != 0)
        callback(Error::kCloudCallFailed | result.state, {});
    return ok && result.state == 0;
}

template<typename Entry>
std::optional<Entry> takePending(QMap<QString, Entry>& table, const QString& requestId)
{
    const auto found = table.find(requestId);
    if (found == table.end())
        return std::nullopt;
    Entry entry = std::move(found.value());
    table.erase(found);
    return entry;
}

/// The payload of a "SoftBusEvent" broadcast: none when the broadcast has none, an empty object when it is no JSON
/// object.
std::optional<QJsonObject> eventOf(const QString& broadcast)
{
    BroadcastParams parts;
    getBroadcastParams(broadcast, parts);
    if (parts.actionName != kBroadcastAction)
        return std::nullopt;
    const QString payload = QString::fromUtf8(QByteArray::fromBase64(parts.params.value(kEventKey).toUtf8()));
    if (payload.isEmpty())
        return std::nullopt;
    return QJsonDocument::fromJson(payload.toUtf8()).object();
}

} // namespace

KCommunicatorIpc::KCommunicatorIpc(std::function<void()> afterReconnect)
    : m_afterReconnect(std::move(afterReconnect))
{
    const KCoreApplication* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy)
        return;
    KLumoEventObject* events = proxy->lumoEventObject();
    connect(events, &KLumoEventObject::signal_broadcast, this, &KCommunicatorIpc::onNotifyBroadcast);
    connect(events, &KLumoEventObject::SocketConnected, this, &KCommunicatorIpc::reRegisterListen);
}

KCommunicatorIpc::~KCommunicatorIpc() = default;

QString KCommunicatorIpc::request(const QString& name, CloudArguments arguments)
{
    arguments[kMethodKey] = name.toStdString();
    return callCloudService(kServiceMethod, std::move(arguments), this, kReplySlotPrefix + name);
}

int KCommunicatorIpc::send(const CommunicationContent& content, ContentCallback callback)
{
    const QString requestId = request(kSendMethod, {{kContentKey, Protocol::communicationContentToJson(content)}});
    if (requestId.isEmpty())
        return Error::kNotIssued;
    pendingSends.insert(requestId, callback);
    return Error::kSuccess;
}

int KCommunicatorIpc::listenMessage(const Operation& operation, ContentCallback callback)
{
    const QString requestId = request(kListenMethod, {{kOperationKey, Protocol::operationToJson(operation)}});
    if (requestId.isEmpty())
        return Error::kNotIssued;
    pendingListens.insert(requestId, {operation, std::move(callback)});
    return Error::kSuccess;
}

void KCommunicatorIpc::ipc_send(bool ok, const QString& requestId, LumoIpcResult result)
{
    const std::optional<ContentCallback> callback = takePending(pendingSends, requestId);
    if (!callback || !callTaken(ok, result, *callback))
        return;
    const std::optional<qint64> taskId = taskIdOf(result.resultMap[kReturnKey]);
    if (!taskId) {
        (*callback)(Error::kUnreadable, {});
        return;
    }
    sendCallbacks.insert(*taskId, *callback);
}

void KCommunicatorIpc::ipc_listenMessage(bool ok, const QString& requestId, const LumoIpcResult& result)
{
    const std::optional<std::pair<Operation, ContentCallback>> pending = takePending(pendingListens, requestId);
    if (!pending || !callTaken(ok, result, pending->second))
        return;
    operationListeners[pending->first].append(std::make_shared<const ContentCallback>(pending->second));
}

void KCommunicatorIpc::reRegisterListen()
{
    pendingSends = {};
    pendingListens = {};
    sendCallbacks = {};
    operationListeners = {};
    if (m_afterReconnect)
        m_afterReconnect();
}

void KCommunicatorIpc::onNotifyBroadcast(const QString& text)
{
    const std::optional<QJsonObject> event = eventOf(text);
    if (!event)
        return;
    const QString method = event->value(kMethodKey).toString();
    const QString envelope = event->value(kReturnKey).toString();
    const int code = event->value(kCodeKey).toInt();
    if (method == kSendMethod)
        deliverReply(envelope, code);
    else if (method == kListenMethod)
        deliverNotice(envelope, event->value(kActionKey).toString(), code);
    else
        logInfo(LogTag{L"KCommunicatorIpc::onNotifyBroadcast"}, "Unknown SoftBus Listen Result: %1", method);
}

void KCommunicatorIpc::deliverReply(const QString& envelope, int code)
{
    CommunicationContent reply;
    if (!Protocol::communicationContentFromJson(envelope.toStdString(), reply))
        reply = {};
    const auto found = sendCallbacks.constFind(reply.taskId);
    if (found == sendCallbacks.constEnd())
        return;
    const ContentCallback callback = found.value();
    if (parseAndDispatch(callback, code, envelope.toStdString()) == CobLifeState::Finished || reply.done)
        sendCallbacks.remove(reply.taskId);
}

void KCommunicatorIpc::deliverNotice(const QString& envelope, const QString& action, int code)
{
    Operation operation;
    if (!Protocol::operationFromJson(action.toStdString(), operation))
        return;
    const QList<SharedCallback> listeners = operationListeners[operation];
    for (const SharedCallback& listener : listeners) {
        if (parseAndDispatch(*listener, code, envelope.toStdString()) == CobLifeState::Finished)
            operationListeners[operation].removeOne(listener);
    }
}

} // namespace SoftBus::Business
