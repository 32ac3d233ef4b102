/*
 * Answers device operations and spreads their effects to other sessions. A request either listens,
 * which subscribes the session to an operation, or sends, which returns a task id at once while
 * the outcome follows as a broadcast. Sends go through one routing table to a handler. Notices
 * collect in m_deferred until flushNotices() hands them to the service, so each path that queues
 * one must end in a flush. Device records and states are built anew each time from the registry
 * and the service's sign-in data.
 */
#include "cloud/service/soft_bus.h"

#include "cloud/service/client_session.h"
#include "cloud/service/cloud_service.h"
#include "cloud/service/label_hub.h"
#include "cloud/wire/bus_json.h"
#include "cloud/wire/soft_bus_names.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace {

using namespace qor::cloud::softbus;

// The bus's own codes, beside 0 for success.
enum BusCode : int {
    kUnsupported = 101,  ///< the bus does not offer the operation
    kBadBody = 102,      ///< the request's record cannot be read
    kNotSignedIn = 103,  ///< the operation needs a signed-in user
    kNoSuchDevice = 104, ///< no device of the user has that id
    kNoTarget = 105,     ///< a message reached none of its targets
};

// The state of a device as one user sees it. It stands as "status" in device records and as "type"
// in change notices, and deviceList() takes it as a filter, where 0 asks for every state.
enum DeviceStatus : int {
    kOnline = 1,
    kOffline = 2,
    kRemoved = 3,
};

// These three are operations of notices: a session hears one only if it was subscribed to that
// pair when the notice was queued.
constexpr KSoftBus::Operation kDeviceChange{1, 3};
constexpr KSoftBus::Operation kMessages{1, 6};
constexpr KSoftBus::Operation kDiscoveredService{7, 4};

// Every device offers this ability, with this version.
constexpr auto kSyncFileTag = "sync_file_tag";
constexpr int kSyncFileTagVersion = 2;

constexpr auto kDiscoveryService = "qor_softbus_service_discovery";
constexpr auto kDiscoverySetting = "usercenter/devices/softbus_enable_discover_service";
enum DiscoveryState : int {
    kDiscoveryOn = 2,
    kDiscoveryOff = 3,
};

constexpr auto kLocalAddress = "127.0.0.1";
constexpr auto kSuccessText = "success";
// Counted in UTF-16 units after trimming, so a character outside the basic plane takes two of
// them. A name of 128 units passes and one of 129 is refused.
constexpr int kLongestName = 128;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

Json::Value operationJson(const KSoftBus::Operation& operation)
{
    Json::Value value(Json::objectValue);
    value["type"] = operation.first;
    value["ability"] = operation.second;
    return value;
}

// Gives nothing unless both numbers can be read, so {"type": 2} alone names no operation.
std::optional<KSoftBus::Operation> operationFrom(const Json::Value& object)
{
    const auto type = qor::cloud::json::int32(object, "type");
    const auto ability = qor::cloud::json::int32(object, "ability");
    if (!type || !ability)
        return std::nullopt;
    return KSoftBus::Operation{*type, *ability};
}

// The body goes in as JSON text, so a receiver parses the envelope first and the body after it. A
// reply carries the task id that send() returned and is done; a notice carries -1 and is not done.
Json::Value envelope(qint64 taskId, const KSoftBus::Operation& operation, const Json::Value& body, bool done)
{
    Json::Value value(Json::objectValue);
    value["body"] = qor::cloud::json::write(body);
    value["channelType"] = 0;
    value["done"] = done;
    value["operation"] = operationJson(operation);
    value["taskId"] = Json::Int64(taskId);
    return value;
}

/// The broadcast that carries one reply or notice. Base64 ends in "=", which the clients' parser keeps only with
/// "force=true".
QString broadcastText(const Json::Value& payload)
{
    // The Base64 alphabet has no "&", so the payload cannot break the broadcast apart, whatever
    // its texts hold.
    const QByteArray encoded = QByteArray::fromStdString(qor::cloud::json::write(payload)).toBase64();
    return QStringLiteral("act=broadcast&force=true&%1=%2").arg(QLatin1String(kBroadcastKey), QLatin1String(encoded));
}

Json::Value status(int code, const char* text)
{
    Json::Value value(Json::objectValue);
    value["code"] = code;
    value["msg"] = text;
    return value;
}

Json::Value lastModified(qint64 time)
{
    Json::Value value(Json::objectValue);
    // The value is sent unsigned: without the lower bound, -1 would go out as
    // 18446744073709551615.
    value["last_modified_time"] = Json::UInt64(std::max<qint64>(time, 0));
    return value;
}

qor::lumo::LumoIpcResult lumoState(int state)
{
    qor::lumo::LumoIpcResult result;
    result.state = state;
    return result;
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The table decides which operations exist and which need a signed-in user. perform() checks
// needsUser before it calls the handler, so the handlers marked true may rely on a user id that is
// not empty. A handler marked false must cope with an empty one.
KSoftBus::KSoftBus(KCloudService& service)
    : m_service(service)
    , m_routes{
          {{2, 2}, {&KSoftBus::deviceList, /*needsUser=*/true}},
          {{2, 3}, {&KSoftBus::deviceInfo, /*needsUser=*/true}},
          {{2, 4}, {&KSoftBus::deleteDevice, /*needsUser=*/true}},
          {{2, 5}, {&KSoftBus::appendAbility, /*needsUser=*/false}},
          {{2, 7}, {&KSoftBus::renameDevice, /*needsUser=*/true}},
          {{2, 8}, {&KSoftBus::currentDevice, /*needsUser=*/false}},
          {{2, 9}, {&KSoftBus::isOnline, /*needsUser=*/false}},
          {{1, 4}, {&KSoftBus::sendMessage, /*needsUser=*/true}},
          {{7, 2}, {&KSoftBus::discoveryOn, /*needsUser=*/false}},
          {{7, 3}, {&KSoftBus::discoveryOff, /*needsUser=*/false}},
      }
{
}

qor::lumo::LumoIpcResult KSoftBus::request(KClientSession& caller, const std::map<std::string, std::string>& arguments)
{
    const auto argument = [&](const char* key) {
        const auto found = arguments.find(key);
        return found == arguments.end() ? std::string() : found->second;
    };
    const std::string method = argument(kMethodKey);
    if (method == kSend)
        return send(caller, argument(kContentKey));
    if (method == kListen)
        return listen(caller, argument(kOperationKey));
    return lumoState(kLumoBadArguments);
}

// The caller is answered twice: here with the task id, then by a broadcast that carries the same
// id and the outcome. An operation that fails, even an unsupported one, still returns its task id
// here and reports its code in the broadcast. Only a request whose operation cannot be read is
// refused directly.
qor::lumo::LumoIpcResult KSoftBus::send(KClientSession& caller, const std::string& content)
{
    const auto request = qor::cloud::json::readObject(content);
    const auto operationObject = request ? qor::cloud::json::object(*request, "operation") : std::nullopt;
    const auto operation = operationObject ? operationFrom(*operationObject) : std::nullopt;
    // An operation can be set only if the request was read, so *request may be used below without
    // another check.
    if (!operation)
        return lumoState(kLumoBadArguments);

    const qint64 taskId = qint64(m_service.nextId());
    const Outcome outcome = perform(caller, *operation, qor::cloud::json::text(*request, "body").value_or(""));
    // Queued ahead of the notices that perform() left in m_deferred. For a deletion, the caller's
    // reply is thus handed to the service before the notice about the deleted device.
    replyLater(caller, taskId, *operation, outcome);
    flushNotices();

    qor::lumo::LumoIpcResult result;
    result.resultMap[kReturnKey] = std::to_string(taskId);
    return result;
}

qor::lumo::LumoIpcResult KSoftBus::listen(KClientSession& caller, const std::string& operationText)
{
    const auto object = qor::cloud::json::readObject(operationText);
    const auto operation = object ? operationFrom(*object) : std::nullopt;
    if (!operation)
        return lumoState(kLumoBadArguments);
    // Affects later notices only, because notice() looks at the subscription when it queues and
    // not when the text is sent.
    caller.subscribe(*operation);
    return lumoState(kLumoSuccess);
}

// The checks run in a fixed order: route, sign-in, body. A signed-out caller that asks for an
// unknown operation therefore gets kUnsupported and not kNotSignedIn, and a handler runs only
// after all three have passed. Each failure gives its code both in the outcome and in the body.
KSoftBus::Outcome KSoftBus::perform(KClientSession& caller, const Operation& operation, const std::string& body)
{
    const auto route = m_routes.find(operation);
    if (route == m_routes.end())
        return {kUnsupported, status(kUnsupported, "unsupported operation")};
    const Caller asker{caller, m_service.userOf(caller.deviceId())};
    if (route->second.needsUser && asker.userId.isEmpty())
        return {kNotSignedIn, status(kNotSignedIn, "not signed in")};
    // An empty body is allowed and reaches the handler as a null value; currentDevice(), for one,
    // does not look at it.
    Json::Value record;
    if (!body.empty()) {
        const auto object = qor::cloud::json::readObject(body);
        if (!object)
            return {kBadBody, status(kBadBody, "unreadable request")};
        record = *object;
    }
    // JsonCpp throws when a value has another type than the access expects. Caught here, a
    // malformed record becomes an answer to its sender and does not unwind into the caller of
    // send().
    try {
        return (this->*route->second.handler)(asker, record);
    } catch (const Json::Exception&) {
        return {kBadBody, status(kBadBody, "unreadable request")};
    }
}

// On a change from user A to user B, both audiences are told. The state is read from the service,
// which must already hold the new sign-in: A's notice then says kOffline and B's kOnline, unless
// the membership is marked removed. The device is also passed as alsoDevice so that its own
// sessions are addressed beside the user's. No send() is running on this path, hence the flush.
void KSoftBus::deviceUserChanged(const QString& deviceId, const QString& oldUser, const QString& newUser)
{
    if (!oldUser.isEmpty())
        noticeDeviceChange(oldUser, deviceId, {QStringLiteral("status")}, deviceId);
    if (!newUser.isEmpty())
        noticeDeviceChange(newUser, deviceId, {QStringLiteral("status")}, deviceId);
    flushNotices();
}

int KSoftBus::statusOf(const QString& userId, const QString& deviceId) const
{
    const KCloudMembership* membership = m_service.registry().membership(userId, deviceId);
    // Removal comes before sign-in: a device removed from the user's list counts as kRemoved even
    // while it is signed in as that user.
    if (membership && membership->removed)
        return kRemoved;
    // Without the check for an empty id, a signed-out device, whose user is empty too, would count
    // as online for nobody.
    return !userId.isEmpty() && m_service.userOf(deviceId) == userId ? kOnline : kOffline;
}

// Does not fail for a device that the registry lacks: the record then has the given ids and the
// values of a default device. A caller to whom this matters must check first, as currentDevice()
// does.
Json::Value KSoftBus::deviceRecord(const QString& userId, const QString& deviceId) const
{
    static const KCloudDeviceRecord unknown;
    const KCloudDeviceRecord* known = m_service.registry().device(deviceId);
    const KCloudDeviceRecord& device = known ? *known : unknown;
    const KCloudMembership* membership = m_service.registry().membership(userId, deviceId);

    Json::Value record(Json::objectValue);
    Json::Value& identify = record["identify_info"];
    identify["app_id"] = utf8(device.appId);
    identify["user_id"] = utf8(userId);
    identify["device_id"] = utf8(deviceId);
    identify["device_name"] = utf8(device.name);

    // A copy, so that adding the common ability leaves the registry as it is. The assignment also
    // replaces a version that the device itself has announced under that name.
    auto abilities = device.abilities;
    abilities[kSyncFileTag] = kSyncFileTagVersion;
    Json::Value& abilityList = record["ability_info"] = Json::Value(Json::arrayValue);
    for (const auto& [action, version] : abilities) {
        Json::Value ability(Json::objectValue);
        ability["action"] = action;
        ability["version"] = version;
        abilityList.append(ability);
    }

    Json::Value& client = record["client_info"];
    client["version"] = utf8(device.clientVersion);
    client["channel"] = "";
    client["type"] = "pc";
    Json::Value& additional = record["additional_info"];
    additional["roaming_device_id"] = "";
    additional["dsc_version"] = 0;
    record["ext"] = "";
    Json::Value& os = record["os_info"];
    os["type"] = utf8(device.osType);
    os["level"] = utf8(device.osLevel);
    os["brand"] = "";
    os["branch"] = ""; // Peers read the brand under this name too.
    Json::Value& net = record["net_info"];
    net["type"] = "local";
    net["ip"] = kLocalAddress;
    net["port"] = 0;
    net["ports"] = Json::Value(Json::arrayValue);

    record["status"] = statusOf(userId, deviceId);
    record["register_time"] = Json::UInt64(membership ? membership->registered : 0);
    // The later of two times, that of the device and that of its membership: 500 and 800 give 800.
    // Without a membership the device's own time counts.
    record["last_modified_time"] =
        Json::UInt64(std::max(device.lastModified, membership ? membership->lastModified : qint64(0)));
    return record;
}

// Gives the device's id only if the user has a membership for it, and otherwise an empty text.
// Removed memberships count here, so the caller must look at the state where that matters. A
// "user_id" may be missing or empty, but one that names another user is refused.
QString KSoftBus::findDevice(const QString& userId, const Json::Value& identify) const
{
    const auto deviceId = qor::cloud::json::text(identify, "device_id");
    const auto user = qor::cloud::json::text(identify, "user_id");
    if (!deviceId || (user && !user->empty() && fromUtf8(*user) != userId))
        return {};
    const QString id = fromUtf8(*deviceId);
    return m_service.registry().membership(userId, id) ? id : QString();
}

Json::Value KSoftBus::devicesOf(const QString& userId, int status, const QString& appId) const
{
    Json::Value devices(Json::arrayValue);
    for (const QString& deviceId : m_service.registry().devicesOf(userId)) {
        const KCloudDeviceRecord* device = m_service.registry().device(deviceId);
        if ((status != 0 && statusOf(userId, deviceId) != status) || (!appId.isEmpty() && device->appId != appId))
            continue;
        devices.append(deviceRecord(userId, deviceId));
    }
    return devices;
}

// Gives the id of the renamed device, or an empty text when the name is empty or too long, the
// device is not the user's or the registry refuses. The reasons are not told apart.
QString KSoftBus::rename(const QString& userId, const Json::Value& identify, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kLongestName)
        return {};
    QString deviceId = findDevice(userId, identify);
    if (deviceId.isEmpty() || !m_service.registry().rename(deviceId, trimmed))
        return {};
    noticeDeviceChange(userId, deviceId, {QStringLiteral("device_name")});
    // Flushed here so that the notice also leaves when no send() is running. The flush at the end
    // of send() then finds nothing of it left.
    flushNotices();
    return deviceId;
}

// Stricter than findDevice(): a removed membership does not count.
bool KSoftBus::isDeviceOf(const QString& userId, const QString& deviceId) const
{
    const KCloudMembership* membership = m_service.registry().membership(userId, deviceId);
    return membership && !membership->removed;
}

KSoftBus::Outcome KSoftBus::deviceList(const Caller& caller, const Json::Value& body)
{
    // A missing status reads as 0 and a missing app id as empty, and devicesOf() takes both as no
    // filter. Status 1 lists the online devices only.
    const int wanted = qor::cloud::json::int32(body, "status").value_or(0);
    const QString appId = fromUtf8(qor::cloud::json::text(body, "app_id").value_or(""));
    Outcome outcome{0, status(0, kSuccessText)};
    outcome.body["data"]["devices"] = devicesOf(caller.userId, wanted, appId);
    m_service.labels().deviceListSent(caller.session.deviceId());
    return outcome;
}

KSoftBus::Outcome KSoftBus::deviceInfo(const Caller& caller, const Json::Value& body)
{
    const QString& user = caller.userId;
    const QString deviceId = findDevice(user, body);
    if (deviceId.isEmpty())
        return {kNoSuchDevice, status(kNoSuchDevice, "no such device")};
    Outcome outcome{0, status(0, kSuccessText)};
    outcome.body["data"] = deviceRecord(user, deviceId);
    return outcome;
}

KSoftBus::Outcome KSoftBus::deleteDevice(const Caller& caller, const Json::Value& body)
{
    const QString& user = caller.userId;
    const QString deviceId = findDevice(user, body);
    if (deviceId.isEmpty() || !m_service.registry().remove(user, deviceId))
        return {kNoSuchDevice, status(kNoSuchDevice, "no such device")};
    noticeDeviceChange(user, deviceId, {QStringLiteral("status")});
    Outcome outcome{0, status(0, kSuccessText)};
    // The membership is still there after remove(), marked as removed, so its time can be read and
    // returned.
    outcome.body["data"] = lastModified(m_service.registry().membership(user, deviceId)->lastModified);
    return outcome;
}

// Changes the device of the calling session; the request cannot name another. Without a signed-in
// user the ability is still stored, but no notice goes out, as there is no user whose devices
// could be told.
KSoftBus::Outcome KSoftBus::appendAbility(const Caller& caller, const Json::Value& body)
{
    const auto action = qor::cloud::json::text(body, "action");
    const auto version = qor::cloud::json::int32(body, "version");
    if (!action || action->empty() || !version)
        return {kBadBody, status(kBadBody, "unreadable request")};
    if (!m_service.registry().setAbility(caller.session.deviceId(), *action, *version))
        return {kNoSuchDevice, status(kNoSuchDevice, "no such device")};
    const QString& user = caller.userId;
    if (!user.isEmpty())
        noticeDeviceChange(user, caller.session.deviceId(), {QStringLiteral("ability_info")});
    Outcome outcome{0, status(0, kSuccessText)};
    outcome.body["data"] = lastModified(m_service.registry().device(caller.session.deviceId())->lastModified);
    return outcome;
}

KSoftBus::Outcome KSoftBus::renameDevice(const Caller& caller, const Json::Value& body)
{
    const QString& user = caller.userId;
    const auto device = qor::cloud::json::object(body, "device");
    const QString name = fromUtf8(qor::cloud::json::text(body, "name").value_or("")).trimmed();
    // rename() checks the name as well but answers every refusal with an empty id. Checked here
    // first, a bad name gives kBadBody, and an empty id below can be answered as kNoSuchDevice.
    if (!device || name.isEmpty() || name.size() > kLongestName)
        return {kBadBody, status(kBadBody, "unreadable request")};
    const QString deviceId = rename(user, *device, name);
    if (deviceId.isEmpty())
        return {kNoSuchDevice, status(kNoSuchDevice, "no such device")};
    Outcome outcome{0, status(0, kSuccessText)};
    outcome.body["data"] = lastModified(m_service.registry().device(deviceId)->lastModified);
    return outcome;
}

KSoftBus::Outcome KSoftBus::currentDevice(const Caller& caller, const Json::Value&)
{
    if (!m_service.registry().device(caller.session.deviceId()))
        return {kNoSuchDevice, status(kNoSuchDevice, "no such device")};
    Outcome outcome{0, status(0, kSuccessText)};
    outcome.body["data"] = deviceRecord(caller.userId, caller.session.deviceId());
    return outcome;
}

// Asks about the caller's own device, and the body holds "online" alone, without a code or text.
// It is false for a signed-out caller and for a device removed from the user's list.
KSoftBus::Outcome KSoftBus::isOnline(const Caller& caller, const Json::Value&)
{
    Outcome outcome;
    outcome.body["online"] = statusOf(caller.userId, caller.session.deviceId()) == kOnline;
    return outcome;
}

// Addresses one message to each target and lists those it could not reach. The client and message
// ids are drawn once and shared by all targets, while each target gets a "seq_id" of its own. The
// sender's ids come from its session and not from the request.
KSoftBus::Outcome KSoftBus::sendMessage(const Caller& caller, const Json::Value& body)
{
    const QString& user = caller.userId;
    const auto targets = qor::cloud::json::array(body, "targets");
    const auto messageBody = qor::cloud::json::object(body, "body");
    // Checked before any id is drawn, because the body is passed on to the receivers just as it
    // came.
    if (!targets || !messageBody || !qor::cloud::json::text(*messageBody, "action")
        || !qor::cloud::json::int32(*messageBody, "version") || !qor::cloud::json::text(*messageBody, "content"))
        return {kBadBody, status(kBadBody, "unreadable request")};

    const quint64 clientId = m_service.nextId();
    const quint64 messageId = m_service.nextId();
    const qint64 received = now();
    Json::Value message(Json::objectValue);
    message["client_id"] = Json::UInt64(clientId);
    message["msg_id"] = Json::UInt64(messageId);
    message["from"] = deviceRecord(user, caller.session.deviceId())["identify_info"];
    message["body"] = *messageBody;
    // Both times come from one reading: 1700000000123 milliseconds give 1700000000 seconds here
    // and stay whole in the next field.
    message["receive_time"] = Json::UInt(received / 1000);
    message["milli_rec_time"] = Json::Int64(received);
    message["handle_status"] = 0;
    message["ip"] = kLocalAddress;
    message["port"] = 0;
    message["view"] = 0;

    Json::Value invalid(Json::arrayValue);
    int delivered = 0;
    for (const Json::Value& target : *targets) {
        const auto identify = qor::cloud::json::object(target, "identify_info");
        const QString deviceId = identify ? findDevice(user, *identify) : QString();
        // A target that is offline or removed is listed as invalid too; the message is not kept
        // here for later.
        if (deviceId.isEmpty() || statusOf(user, deviceId) != kOnline) {
            Json::Value entry(Json::objectValue);
            // Repeats the ids as the request gave them, with empty texts for missing ones, so that
            // the sender can match the entry to its target.
            for (const char* key : {"app_id", "user_id", "device_id"})
                entry[key] = identify ? qor::cloud::json::text(*identify, key).value_or("") : "";
            invalid.append(entry);
            continue;
        }
        // The same value is filled again for each target. append() copies it, so the next target's
        // ids do not reach a notice already made.
        message["to"] = deviceRecord(user, deviceId)["identify_info"];
        message["seq_id"] = Json::Int64(m_service.nextId());
        Json::Value notices(Json::objectValue);
        notices["msgs"].append(message);
        notice(m_service.sessionsOf(deviceId), kMessages, notices);
        // Counts the online targets, whether or not one of their sessions listens for messages.
        ++delivered;
    }

    Outcome outcome;
    outcome.body["client_id"] = Json::UInt64(clientId);
    // One reached target is enough for success: with A online and B offline the status is 0 and B
    // stands among the invalid devices.
    outcome.body["status_info"] = delivered > 0 ? status(0, kSuccessText) : status(kNoTarget, "no target reached");
    outcome.body["invalid_devices"] = invalid;
    outcome.body["receive_time"] = Json::UInt(received / 1000);
    outcome.body["msg_id"] = Json::UInt64(messageId);
    return outcome;
}

KSoftBus::Outcome KSoftBus::discoveryOn(const Caller& caller, const Json::Value&)
{
    return switchDiscovery(caller, true);
}

KSoftBus::Outcome KSoftBus::discoveryOff(const Caller& caller, const Json::Value&)
{
    return switchDiscovery(caller, false);
}

// Tells the caller's own device that discovery is on or off. The bus keeps no state for it, so
// asking twice for the same state sends everything again under a new id.
KSoftBus::Outcome KSoftBus::switchDiscovery(const Caller& caller, bool on)
{
    const quint64 discoverId = m_service.nextId();
    const int state = on ? kDiscoveryOn : kDiscoveryOff;
    Json::Value service(Json::objectValue);
    service["name"] = kDiscoveryService;
    service["ip"] = kLocalAddress;
    service["port"] = 0;
    service["device"] = deviceRecord(caller.userId, caller.session.deviceId());
    service["state"] = state;
    service["id"] = Json::UInt64(discoverId);
    service["operation"] = state;
    const QList<KClientSession*> sessions = m_service.sessionsOf(caller.session.deviceId());
    notice(sessions, kDiscoveredService, service);

    const QString value = on ? QStringLiteral("true") : QStringLiteral("false");
    for (KClientSession* session : sessions) {
        // Shells are sent the setting whether or not they subscribed to the notice; sessions of
        // other roles get the notice alone.
        if (session->role() == qor::lumo::ClientRole::Shell)
            m_deferred << [session = QPointer(session), value] {
                if (session)
                    session->sendCloudSetting(QLatin1String(kDiscoverySetting), value);
            };
    }

    Outcome outcome;
    outcome.body["discoverId"] = Json::UInt64(discoverId);
    return outcome;
}

// Reads the state at the time of the call, so the registry or sign-in change must come first:
// called before a removal, it would still announce the old state. The keys name the parts that
// changed.
void KSoftBus::noticeDeviceChange(const QString& userId, const QString& deviceId, const QStringList& keys,
                                  const QString& alsoDevice)
{
    Json::Value entry(Json::objectValue);
    entry["identify_info"] = deviceRecord(userId, deviceId)["identify_info"];
    entry["type"] = statusOf(userId, deviceId);
    Json::Value& updated = entry["update_keys"] = Json::Value(Json::arrayValue);
    for (const QString& key : keys)
        updated.append(utf8(key));
    Json::Value body(Json::objectValue);
    body["devices"].append(entry);
    notice(m_service.audienceOf(userId, alsoDevice), kDeviceChange, body);
    // The hub takes a Qt object, so the entry is written out as JSON text and parsed again.
    m_service.labels().deviceChanged(
        userId, alsoDevice,
        QJsonDocument::fromJson(QByteArray::fromStdString(qor::cloud::json::write(entry))).object());
}

// Queues one text for every subscribed session among those given and sends nothing itself. The
// text is built once and shared, since nothing in it depends on the receiver.
void KSoftBus::notice(const QList<KClientSession*>& sessions, const Operation& operation, const Json::Value& body)
{
    Json::Value payload(Json::objectValue);
    payload[kMethodKey] = kListen;
    payload[kReturnKey] = qor::cloud::json::write(envelope(-1, operation, body, /*done=*/false));
    payload[kCodeKey] = 0;
    payload[kActionKey] = qor::cloud::json::write(operationJson(operation));
    const QString text = broadcastText(payload);
    for (KClientSession* session : sessions) {
        if (session->isSubscribed(operation))
            m_deferred << [session = QPointer(session), text] {
                if (session)
                    session->sendBroadcast(text);
            };
    }
}

// Goes straight to afterReply() and not through m_deferred. The caller gets its reply whether or
// not it has subscribed to the operation, because it knows the task id.
void KSoftBus::replyLater(KClientSession& caller, qint64 taskId, const Operation& operation, const Outcome& outcome)
{
    Json::Value payload(Json::objectValue);
    payload[kMethodKey] = kSend;
    payload[kReturnKey] = qor::cloud::json::write(envelope(taskId, operation, outcome.body, /*done=*/true));
    payload[kCodeKey] = outcome.code;
    m_service.afterReply([session = QPointer(&caller), text = broadcastText(payload)] {
        if (session)
            session->sendBroadcast(text);
    });
}

void KSoftBus::flushNotices()
{
    // The list is emptied before the first action is handed on. An action queued meanwhile waits
    // for the next flush, and none is handed on twice.
    for (auto& action : std::exchange(m_deferred, {}))
        m_service.afterReply(action);
}
