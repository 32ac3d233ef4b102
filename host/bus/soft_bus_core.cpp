/*
 * Carries requests and subscriptions to the cloud client and routes the broadcasts that come back
 * to the waiting callbacks. A sent envelope is first answered with a task id; its callback then
 * waits under that id until broadcasts bring the replies. Listeners wait under a pair of type and
 * ability, and outlive a connection: each new one subscribes them again, while a lost one fails
 * the waiting requests. The maps have no lock, so calls and callbacks must stay on the thread that
 * the core lives on.
 */
#include "bus/soft_bus_core.h"

#include "cloud/wire/bus_json.h"
#include "cloud/wire/cloud_client.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"
#include "cloud/wire/soft_bus_names.h"

#include <QStringList>
#include <QTimer>

#include <json/json.h>
#include <memory>
#include <optional>

using SoftBus::Export::Callback;

namespace {

using namespace qor::cloud::softbus;

constexpr auto kBroadcastAction = "act=broadcast";

// Both numbers are required, since together they form the listener key: {"type":1,"ability":2}
// becomes the pair (1, 2), and {"type":1} yields nothing.
std::optional<KSoftBusCore::Operation> operationOf(const std::string& text)
{
    const auto object = qor::cloud::json::readObject(text);
    const auto type = object ? qor::cloud::json::int32(*object, "type") : std::nullopt;
    const auto ability = object ? qor::cloud::json::int32(*object, "ability") : std::nullopt;
    if (!type || !ability)
        return std::nullopt;
    return KSoftBusCore::Operation{*type, *ability};
}

/// The JSON of a "SoftBusEvent" broadcast, or nothing for any other broadcast.
std::optional<Json::Value> softBusEvent(const QString& text)
{
    const QStringList items = text.split(QLatin1Char('&'));
    if (!items.contains(QLatin1String(kBroadcastAction)))
        return std::nullopt;
    // The payload is Base64, which has no '&', so the split above leaves it whole. Its '=' padding
    // survives too, because only the prefix is cut off.
    const QString prefix = QLatin1String(kBroadcastKey) + QLatin1Char('=');
    for (const QString& item : items) {
        if (item.startsWith(prefix))
            return qor::cloud::json::readObject(
                QByteArray::fromBase64(item.mid(prefix.size()).toLatin1()).toStdString());
    }
    return std::nullopt;
}

qor::lumo::LumoIpcArg busRequest(const char* method, const char* key, const std::string& value)
{
    qor::lumo::LumoIpcArg argument;
    // The outer method is the same for every bus request; the bus's own method travels as an
    // argument beside the single payload.
    argument.method = kMethod;
    argument.argMap[kMethodKey] = method;
    argument.argMap[key] = value;
    return argument;
}

} // namespace

KSoftBusCore::KSoftBusCore(QObject* parent)
    : QObject(parent)
    , m_client(new KCloudClient(this))
{
    connect(m_client, &KCloudClient::connected, this, &KSoftBusCore::onConnected);
    connect(m_client, &KCloudClient::disconnected, this, &KSoftBusCore::onDisconnected);
    connect(m_client, &KCloudClient::broadcastReceived, this, &KSoftBusCore::onBroadcast);
    // Connecting comes last, so that the handlers above are in place before any signal of the
    // connection.
    m_client->connectTo(KCloudFolder::current(), KCloudDevice::hello(qor::lumo::ClientRole::Companion, {}));
}

KSoftBusCore::~KSoftBusCore() = default;

void KSoftBusCore::send(const std::string& envelope, Callback callback)
{
    if (!m_client->isConnected())
        return failLater(std::move(callback), SoftBus::Export::NotConnected);
    m_client->lumoIpcCall(busRequest(kSend, kContentKey, envelope),
                          [this, callback = std::move(callback)](bool ok, const qor::lumo::LumoIpcResult& result) {
                              if (!ok)
                                  return void(callback(SoftBus::Export::NotConnected, {}));
                              if (result.state != 0)
                                  return void(callback(SoftBus::Export::Refused | result.state, {}));
                              const auto taskId = result.resultMap.find(kReturnKey);
                              if (taskId == result.resultMap.end())
                                  return void(callback(SoftBus::Export::Refused, {}));
                              // Acceptance alone does not run the callback: it is kept under the
                              // task id for deliverReply, or for onDisconnected.
                              m_requests[std::atoll(taskId->second.c_str())] = callback;
                          });
}

void KSoftBusCore::listen(const std::string& operation, Callback callback)
{
    const auto parsed = operationOf(operation);
    if (!parsed)
        return failLater(std::move(callback), SoftBus::Export::Refused);
    auto& listeners = m_listeners[*parsed];
    listeners.push_back(std::move(callback));
    // Only the first listener of an operation subscribes; later ones share that subscription.
    // Without a connection nothing is sent here, and onConnected catches up.
    if (listeners.size() == 1 && m_client->isConnected())
        subscribe(*parsed);
}

void KSoftBusCore::subscribe(const Operation& operation)
{
    Json::Value text(Json::objectValue);
    text["type"] = operation.first;
    text["ability"] = operation.second;
    // A refusal or a loss leaves the listeners waiting for the next connection.
    m_client->lumoIpcCall(busRequest(kListen, kOperationKey, qor::cloud::json::write(text)), {});
}

void KSoftBusCore::onConnected()
{
    for (const auto& [operation, listeners] : m_listeners) {
        if (!listeners.empty())
            subscribe(operation);
    }
}

// The map is emptied before the callbacks run, so one that sends again cannot disturb the loop.
// Listeners are kept.
void KSoftBusCore::onDisconnected()
{
    // Replies of the lost connection will not come.
    for (const auto& [taskId, callback] : std::exchange(m_requests, {}))
        callback(SoftBus::Export::NotConnected, {});
}

void KSoftBusCore::onBroadcast(const QString& text)
{
    const auto event = softBusEvent(text);
    if (!event)
        return;
    const Json::Value& code = (*event)[kCodeKey];
    // A missing or non-integer code counts as 0, and so as success.
    const int busCode = code.isInt() ? code.asInt() : 0;
    const std::string method = qor::cloud::json::text(*event, kMethodKey).value_or("");
    if (method == kSend)
        deliverReply(busCode, qor::cloud::json::text(*event, kReturnKey).value_or(""));
    else if (method == kListen)
        deliverNotice(busCode, qor::cloud::json::text(*event, kActionKey).value_or(""),
                      qor::cloud::json::text(*event, kReturnKey).value_or(""));
}

void KSoftBusCore::deliverReply(int code, const std::string& envelope)
{
    const auto reply = qor::cloud::json::readObject(envelope);
    if (!reply || !(*reply)["taskId"].isInt64())
        return;
    const auto request = m_requests.find((*reply)["taskId"].asInt64());
    if (request == m_requests.end())
        return;
    const bool done = (*reply)["done"].isBool() && (*reply)["done"].asBool();
    // The callback is copied and the entry later erased by key, because the call may change the
    // map and leave the iterator invalid. Either side can end a request: the callback by returning
    // Finished, or the envelope with "done" true.
    const Callback callback = request->second;
    if (callback(code, code == 0 ? envelope : std::string()) == SoftBus::Export::Finished || done)
        m_requests.erase((*reply)["taskId"].asInt64());
}

void KSoftBusCore::deliverNotice(int code, const std::string& operation, const std::string& envelope)
{
    const auto parsed = operationOf(operation);
    if (!parsed)
        return;
    const auto found = m_listeners.find(*parsed);
    if (found == m_listeners.end())
        return;
    // A callback may subscribe more; those hear the next notice.
    std::vector<Callback> listeners = std::exchange(found->second, {});
    std::vector<Callback> staying;
    for (const Callback& callback : listeners) {
        if (callback(code, code == 0 ? envelope : std::string()) != SoftBus::Export::Finished)
            staying.push_back(callback);
    }
    // Those that stay go in front of any added meanwhile: if A and B listen, and A adds C and
    // finishes, the list becomes B, C.
    auto& now = m_listeners[*parsed];
    now.insert(now.begin(), staying.begin(), staying.end());
}

void KSoftBusCore::failLater(Callback callback, int code)
{
    // The zero timer runs the callback from the event loop, after the caller has returned, and
    // drops it if the core is destroyed first.
    QTimer::singleShot(0, this, [callback = std::move(callback), code] { callback(code, {}); });
}
