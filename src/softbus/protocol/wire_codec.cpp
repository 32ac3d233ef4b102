#include "softbus/protocol/wire_codec.h"

#include "softbus/protocol/record_fields.h"

#include <json/json.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace SoftBus::Protocol {

using namespace Fields;

namespace {

/// A number outside its field, or a list element that its field cannot take. The text reader turns it into false.
struct Unreadable : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const Json::Value* member(const Json::Value& object, const char* key)
{
    return object.find(key, key + std::strlen(key));
}

/// Stores the value under `key` with `store` when `accepted` says it has the right kind.
template<typename Store>
bool take(const Json::Value& object, const char* key, bool required, bool (Json::Value::*accepted)() const, Store store)
{
    const Json::Value* value = member(object, key);
    if (!value || !(value->*accepted)())
        return !required;
    store(*value);
    return true;
}

void checkRange(bool fits, const char* key)
{
    if (!fits)
        throw Unreadable(std::string("out of range: ") + key);
}

QString textOf(const Json::Value& value)
{
    return QString::fromStdString(value.asString());
}

// Records and lists of records.

template<typename>
inline constexpr bool kIsRecordList = false;

template<Described Record>
inline constexpr bool kIsRecordList<QList<Record>> = true;

template<typename Record, typename Table>
bool readFields(const Json::Value& object, Record& out, const Table& entries);

template<Described Record>
bool readRecord(const Json::Value& object, Record& out)
{
    return readFields(object, out, RecordFields<Record>::list);
}

template<Described Record>
bool getRecord(const Json::Value& object, Record& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isObject,
                [&](const Json::Value& value) { readRecord(value, out); });
}

/// A null element reads as a default record.
template<typename Record, typename Table>
bool getRecordList(const Json::Value& object, QList<Record>& out, const char* key, bool required, const Table& entries)
{
    return take(object, key, required, &Json::Value::isArray, [&](const Json::Value& value) {
        for (const Json::Value& element : value) {
            if (!element.isObject() && !element.isNull())
                throw Unreadable(std::string("not a record in ") + key);
            Record record;
            readFields(element, record, entries);
            out.append(record);
        }
    });
}

template<typename Record, typename Table>
bool readFields(const Json::Value& object, Record& out, const Table& entries)
{
    return visitUntilFalse(entries, [&](const auto& entry) {
        auto& field = out.*entry.member;
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::decay_t<decltype(entry)>::kConversion == Conversion::Code)
            return getCode(object, field, entry.key, entry.required);
        else if constexpr (Described<Field>)
            return getRecord(object, field, entry.key, entry.required);
        else if constexpr (kIsRecordList<Field>)
            return getRecordList(object, field, entry.key, entry.required,
                                 RecordFields<typename Field::value_type>::list);
        else
            return getValue(object, field, entry.key, entry.required);
    });
}

// Writing.

Json::Value toJson(const QString& value)
{
    return value.toStdString();
}

Json::Value toJson(qint32 value)
{
    return value;
}

Json::Value toJson(qint64 value)
{
    return Json::Int64(value);
}

Json::Value toJson(quint64 value)
{
    return Json::UInt64(value);
}

Json::Value toJson(bool value)
{
    return value;
}

Json::Value toJson(const std::string& value)
{
    return value;
}

template<Described Record>
Json::Value toJson(const Record& record);

template<typename Element>
Json::Value toJson(const QList<Element>& elements)
{
    Json::Value array(Json::arrayValue);
    for (const Element& element : elements)
        array.append(toJson(element));
    return array;
}

template<typename Record, typename Table>
void writeFields(const Record& record, Json::Value& object, const Table& entries)
{
    visitEach(entries, [&](const auto& entry) { object[entry.key] = toJson(record.*entry.member); });
}

template<Described Record>
Json::Value toJson(const Record& record)
{
    Json::Value object(Json::objectValue);
    writeFields(record, object, RecordFields<Record>::list);
    return object;
}

template<Described Record>
std::string toJsonText(const Record& record)
{
    return writeJsonText(toJson(record));
}

template<typename Value>
std::string valueToJsonText(const char* key, const Value& value)
{
    Json::Value object(Json::objectValue);
    object[key] = toJson(value);
    return writeJsonText(object);
}

QString toQString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Reading texts.

template<Described Record>
bool recordFromJson(const QString& text, Record& out)
{
    return readJsonText(text.toStdString(), [&](const Json::Value& root) { return readRecord(root, out); });
}

template<typename Value>
bool valueFromJson(const QString& text, const char* key, Value& out)
{
    return readJsonText(text.toStdString(), [&](const Json::Value& root) { return getValue(root, out, key, true); });
}

} // namespace

// Field getters

bool getValue(const Json::Value& object, QString& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isString, [&](const Json::Value& value) { out = textOf(value); });
}

bool getValue(const Json::Value& object, QStringList& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isArray, [&](const Json::Value& value) {
        for (const Json::Value& element : value)
            out.append(textOf(element));
    });
}

bool getValue(const Json::Value& object, qint32& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isIntegral, [&](const Json::Value& value) {
        checkRange(value.isInt(), key);
        out = value.asInt();
    });
}

bool getValue(const Json::Value& object, quint32& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isIntegral, [&](const Json::Value& value) {
        checkRange(value.isUInt(), key);
        out = value.asUInt();
    });
}

bool getValue(const Json::Value& object, qint64& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isIntegral, [&](const Json::Value& value) {
        checkRange(value.isInt64(), key);
        out = value.asInt64();
    });
}

bool getValue(const Json::Value& object, quint64& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isIntegral, [&](const Json::Value& value) {
        checkRange(value.isUInt64(), key);
        out = value.asUInt64();
    });
}

bool getValue(const Json::Value& object, bool& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isBool, [&](const Json::Value& value) { out = value.asBool(); });
}

bool getValue(const Json::Value& object, std::string& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isString,
                [&](const Json::Value& value) { out = value.asString(); });
}

bool getValue(const Json::Value& object, QList<qint32>& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isArray, [&](const Json::Value& value) {
        for (const Json::Value& element : value)
            out.append(element.asInt());
    });
}

bool getCode(const Json::Value& object, qint32& out, const char* key, bool required)
{
    return take(object, key, required, &Json::Value::isIntegral, [&](const Json::Value& value) {
        checkRange(value.isInt64(), key);
        out = qint32(quint32(quint64(value.asInt64())));
    });
}

bool readJsonText(const std::string& text, const std::function<bool(const Json::Value& root)>& read)
{
    try {
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        Json::Value root;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject())
            return false;
        return read(root);
    } catch (const std::exception&) {
        return false;
    }
}

// Object readers

bool readIdentify(const Json::Value& object, Identify& out)
{
    return readRecord(object, out);
}

bool readIdentifyInfo(const Json::Value& object, IdentifyInfo& out)
{
    return readRecord(object, out);
}

bool readClientInfo(const Json::Value& object, ClientInfo& out)
{
    return readRecord(object, out);
}

bool readAdditionalInfo(const Json::Value& object, AdditionalInfo& out)
{
    return readRecord(object, out);
}

bool readOsInfo(const Json::Value& object, OsInfo& out)
{
    return readRecord(object, out);
}

bool readNetInfo(const Json::Value& object, NetInfo& out)
{
    return readRecord(object, out);
}

bool readDeviceInfo(const Json::Value& object, DeviceInfo& out)
{
    return readRecord(object, out);
}

bool readLastModifiedTime(const Json::Value& object, LastModifiedTime& out)
{
    return readRecord(object, out);
}

bool readStatusInfo(const Json::Value& object, StatusInfo& out)
{
    return readRecord(object, out);
}

bool readMsgBody(const Json::Value& object, MsgBody& out)
{
    return readRecord(object, out);
}

bool readKMsgListItem(const Json::Value& object, KMsg& out)
{
    return readFields(object, out, kMsgListItemFields);
}

bool readKMsg(const Json::Value& object, KMsg& out)
{
    return readRecord(object, out);
}

bool readOfflineMsg(const Json::Value& object, OfflineMsg& out)
{
    return readRecord(object, out);
}

bool readDiscoverServiceInfoResult(const Json::Value& object, DiscoverServiceInfoResult& out)
{
    return readRecord(object, out);
}

// Text readers

bool deviceResponseFromJson(const QString& text, DeviceResponse<DeviceInfo>& out)
{
    return recordFromJson(text, out);
}

bool deviceListResponseFromJson(const QString& text, DeviceResponse<DeviceInfoList>& out)
{
    return recordFromJson(text, out);
}

bool lastModifiedResponseFromJson(const QString& text, DeviceResponse<LastModifiedTime>& out)
{
    return recordFromJson(text, out);
}

bool ackMsgFromJson(const QString& text, AckMsg& out)
{
    return recordFromJson(text, out);
}

bool ackProcessFromJson(const QString& text, AckProcess& out)
{
    return recordFromJson(text, out);
}

bool discoverServiceInfoResultFromJson(const QString& text, DiscoverServiceInfoResult& out)
{
    return recordFromJson(text, out);
}

bool discoverIdFromJson(const QString& text, quint64& out)
{
    return valueFromJson(text, "discoverId", out);
}

bool fileTaskInfoFromJson(const QString& text, KFileTaskInfo& out)
{
    return recordFromJson(text, out);
}

bool noticeStatusFromJson(const QString& text, NoticeStatus& out)
{
    return recordFromJson(text, out);
}

bool msgListFromJson(const QString& text, QList<KMsg>& out)
{
    return readJsonText(text.toStdString(), [&](const Json::Value& root) {
        return getRecordList(root, out, "msgs", true, kMsgListItemFields);
    });
}

bool pingNearFieldResultFromJson(const QString& text, PingNearFieldResult& out)
{
    return recordFromJson(text, out);
}

bool recvUnreadFromJson(const QString& text, RecvUnread& out)
{
    return recordFromJson(text, out);
}

bool successFromJson(const QString& text, bool& out)
{
    return valueFromJson(text, "success", out);
}

bool onlineFromJson(const QString& text, bool& out)
{
    return valueFromJson(text, "online", out);
}

bool unreadNumItemFromJson(const QString& text, UnreadNumItem& out)
{
    return recordFromJson(text, out);
}

// Writers

std::string writeJsonText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Field and object writers

void setValue(Json::Value& object, const QString& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, qint32 value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, quint64 value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, bool value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const std::string& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const QList<qint32>& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const Identify& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const IdentifyInfo& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const ClientInfo& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const AdditionalInfo& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const OsInfo& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const NetInfo& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const MsgBody& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const QList<AbilityInfo>& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void setValue(Json::Value& object, const QList<DeviceInfo>& value, const char* key, bool)
{
    object[key] = toJson(value);
}

void writeDeviceInfo(const DeviceInfo& device, Json::Value& object)
{
    writeFields(device, object, RecordFields<DeviceInfo>::list);
}

void writeSysNotifyInfo(const SysNotifyInfo& notify, Json::Value& object)
{
    writeFields(notify, object, RecordFields<SysNotifyInfo>::list);
}

void writeSendMsgReq(const SendMsgReq& request, Json::Value& object)
{
    writeFields(request, object, RecordFields<SendMsgReq>::list);
}

Json::Value abilityListToJson(const QList<AbilityInfo>& abilities)
{
    return toJson(abilities);
}

std::string abilityInfoToJson(const AbilityInfo& ability)
{
    return toJsonText(ability);
}

std::string identifyToJson(const Identify& identify)
{
    return toJsonText(identify);
}

std::string discoverServiceReqToJson(const DiscoverServiceReq& request)
{
    return toJsonText(request);
}

std::string handleMsgReqToJson(const HandleMsgReq& request)
{
    return toJsonText(request);
}

std::string queryOfflineMsgReqToJson(const QueryOfflineMsgReq& request)
{
    return toJsonText(request);
}

std::string recoverTaskReqToJson(const RecoverTaskReq& request)
{
    return toJsonText(request);
}

std::string sendMsgReqToJson(const SendMsgReq& request)
{
    return toJsonText(request);
}

std::string renameDeviceReqToJson(const RenameDeviceReq& request)
{
    return toJsonText(request);
}

QString deviceListFilterToJson(const DeviceListFilter& filter)
{
    return toQString(toJsonText(filter));
}

QString actionToJson(const QString& action)
{
    return toQString(valueToJsonText("action", action));
}

QString ownerIdToJson(const QString& ownerId)
{
    return toQString(valueToJsonText("ownerId", ownerId));
}

QString discoverIdToJson(quint64 discoverId)
{
    return toQString(valueToJsonText("discoverId", discoverId));
}

QString pingNearFieldReqToJson(const PingNearFieldReq& request)
{
    return toQString(toJsonText(request));
}

QString deviceResponseToJson(const DeviceResponse<DeviceInfo>& response)
{
    return toQString(toJsonText(response));
}

QString deviceListResponseToJson(const DeviceResponse<DeviceInfoList>& response)
{
    return toQString(toJsonText(response));
}

// The envelope

bool communicationContentFromJson(const std::string& text, Internal::CommunicationContent& out)
{
    return readJsonText(text, [&](const Json::Value& root) { return readRecord(root, out); });
}

std::string communicationContentToJson(const Internal::CommunicationContent& content)
{
    return toJsonText(content);
}

bool operationFromJson(const std::string& text, Operation& out)
{
    return readJsonText(text, [&](const Json::Value& root) { return readRecord(root, out); });
}

std::string operationToJson(const Operation& operation)
{
    return toJsonText(operation);
}

} // namespace SoftBus::Protocol
