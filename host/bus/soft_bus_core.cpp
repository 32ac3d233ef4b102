#include "bus/soft_bus_core.h"

#include "cloud/wire/cloud_client.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"

#include <QStringList>
#include <QTimer>

#include <cstring>
#include <json/json.h>
#include <memory>
#include <optional>

using SoftBus::Export::Callback;
using SoftBus::Export::CobLifeState;

namespace {

constexpr auto kRequestMethod = "requestSoftBusCommunicator";
constexpr auto kMethodKey = "__method__";
constexpr auto kSendMethod = "send";
constexpr auto kListenMethod = "listenMessage";
constexpr auto kContentKey = "content";
constexpr auto kOperationKey = "operation";
constexpr auto kReturnKey = "__return__";
constexpr auto kCodeKey = "__code__";
constexpr auto kActionKey = "__action__";
constexpr auto kBroadcastAction = "act=broadcast";
constexpr auto kEventPrefix = "SoftBusEvent=";

std::optional<Json::Value> readObject(const std::string& text)
{
    try {
        const Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject())
            return std::nullopt;
        return root;
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
}

std::string textOf(const Json::Value& object, const char* key)
{
    const Json::Value* value = object.find(key, key + std::strlen(key));
    return value && value->isString() ? value->asString() : std::string();
}

std::optional<KSoftBusCore::Operation> operationOf(const std::string& text)
{
    const auto object = readObject(text);
    if (!object || !(*object)["type"].isInt() || !(*object)["ability"].isInt())
        return std::nullopt;
    return KSoftBusCore::Operation{(*object)["type"].asInt(), (*object)["ability"].asInt()};
}

/// The JSON of a "SoftBusEvent" broadcast, or nothing for any other broadcast.
std::optional<Json::Value> softBusEvent(const QString& text)
{
    const QStringList items = text.split(QLatin1Char('&'));
    if (!items.contains(QLatin1String(kBroadcastAction)))
        return std::nullopt;
    for (const QString& item : items) {
        if (item.startsWith(QLatin1String(kEventPrefix)))
            return readObject(
                QByteArray::fromBase64(item.mid(int(std::strlen(kEventPrefix))).toLatin1()).toStdString());
    }
    return std::nullopt;
}

qor::lumo::LumoIpcArg busRequest(const char* method, const char* key, const std::string& value)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = kRequestMethod;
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
    m_client->connectTo(KCloudFolder::current(), KCloudDevice::hello(qor::lumo::ClientRole::Companion, {}));
}

KSoftBusCore::~KSoftBusCore() = default;

void KSoftBusCore::send(const std::string& envelope, Callback callback)
{
    if (!m_client->isConnected())
        return failLater(std::move(callback), SoftBus::Export::NotConnected);
    m_client->lumoIpcCall(busRequest(kSendMethod, kContentKey, envelope),
                          [this, callback = std::move(callback)](bool ok, const qor::lumo::LumoIpcResult& result) {
                              if (!ok)
                                  return void(callback(SoftBus::Export::NotConnected, {}));
                              if (result.state != 0)
                                  return void(callback(SoftBus::Export::Refused | result.state, {}));
                              const auto taskId = result.resultMap.find(kReturnKey);
                              if (taskId == result.resultMap.end())
                                  return void(callback(SoftBus::Export::Refused, {}));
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
    if (listeners.size() == 1 && m_client->isConnected())
        subscribe(*parsed);
}

void KSoftBusCore::subscribe(const Operation& operation)
{
    Json::Value text(Json::objectValue);
    text["type"] = operation.first;
    text["ability"] = operation.second;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    // A refusal or a loss leaves the listeners waiting for the next connection.
    m_client->lumoIpcCall(busRequest(kListenMethod, kOperationKey, Json::writeString(compact, text)), {});
}

void KSoftBusCore::onConnected()
{
    for (const auto& [operation, listeners] : m_listeners) {
        if (!listeners.empty())
            subscribe(operation);
    }
}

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
    const int busCode = code.isInt() ? code.asInt() : 0;
    const std::string method = textOf(*event, kMethodKey);
    if (method == kSendMethod)
        deliverReply(busCode, textOf(*event, kReturnKey));
    else if (method == kListenMethod)
        deliverNotice(busCode, textOf(*event, kActionKey), textOf(*event, kReturnKey));
}

void KSoftBusCore::deliverReply(int code, const std::string& envelope)
{
    const auto reply = readObject(envelope);
    if (!reply || !(*reply)["taskId"].isInt64())
        return;
    const auto request = m_requests.find((*reply)["taskId"].asInt64());
    if (request == m_requests.end())
        return;
    const bool done = (*reply)["done"].isBool() && (*reply)["done"].asBool();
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
    auto& now = m_listeners[*parsed];
    now.insert(now.begin(), staying.begin(), staying.end());
}

void KSoftBusCore::failLater(Callback callback, int code)
{
    QTimer::singleShot(0, this, [callback = std::move(callback), code] { callback(code, {}); });
}
