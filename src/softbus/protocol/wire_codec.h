#pragma once

#include "softbus/protocol/message_records.h"

#include <QStringList>

#include <functional>
#include <string>
#include <utility>

namespace Json {
class Value;
}

// The records as the device bus carries them: compact UTF-8 JSON text without a final line feed, object members in
// byte order of their keys. Text readers never throw: a text that is not JSON, a root that is not an object, a
// required key that is missing or of another kind, a number outside its field and a list element of the wrong kind
// all give false, and the record may then hold part of what was read. The field getters and object readers below
// them do throw the JSON library's errors on numbers outside the field's range and on unconvertible list elements;
// call them only inside a reader that catches (readJsonText).

namespace SoftBus::Protocol {

// Field getters. A value of the right kind under `key` is stored in `out` (true); otherwise `out` keeps its value
// and the result is !required. Integral means an integer, or a real without a fraction.

bool getValue(const Json::Value& object, QString& out, const char* key, bool required);
/// Each element by the library's text conversion: numbers and booleans as their text, null as empty text.
bool getValue(const Json::Value& object, QStringList& out, const char* key, bool required);
bool getValue(const Json::Value& object, qint32& out, const char* key, bool required);
bool getValue(const Json::Value& object, quint32& out, const char* key, bool required);
bool getValue(const Json::Value& object, qint64& out, const char* key, bool required);
bool getValue(const Json::Value& object, quint64& out, const char* key, bool required);
bool getValue(const Json::Value& object, bool& out, const char* key, bool required);
/// A string, as its bytes.
bool getValue(const Json::Value& object, std::string& out, const char* key, bool required);
/// Each element by the library's 32-bit conversion: null and false 0, true 1, reals truncated toward zero.
bool getValue(const Json::Value& object, QList<qint32>& out, const char* key, bool required);
/// Any integral number within signed 64 bits, kept in its low 32 bits.
bool getCode(const Json::Value& object, qint32& out, const char* key, bool required);

/// Applies getValue to each (out, key, required) triple in order; false at the first that fails.
template<typename Out, typename... Rest>
bool getValues(const Json::Value& object, Out& out, const char* key, bool required, Rest&&... rest)
{
    if (!getValue(object, out, key, required))
        return false;
    if constexpr (sizeof...(Rest) == 0)
        return true;
    else
        return getValues(object, std::forward<Rest>(rest)...);
}

/// Parses `text` and calls `read` with its root object, catching every error of the JSON library and of `read`.
/// False when the text does not parse, the root is no object, or `read` failed.
bool readJsonText(const std::string& text, const std::function<bool(const Json::Value& root)>& read);

// Object readers: the record's keys in order; a required key that is missing or of another kind ends the reader
// with false. A sub-record is read with its own reader, whose result is ignored.

bool readIdentify(const Json::Value& object, Identify& out);
bool readIdentifyInfo(const Json::Value& object, IdentifyInfo& out);
bool readClientInfo(const Json::Value& object, ClientInfo& out);
bool readAdditionalInfo(const Json::Value& object, AdditionalInfo& out);
/// Always true.
bool readOsInfo(const Json::Value& object, OsInfo& out);
bool readNetInfo(const Json::Value& object, NetInfo& out);
bool readDeviceInfo(const Json::Value& object, DeviceInfo& out);
bool readLastModifiedTime(const Json::Value& object, LastModifiedTime& out);
bool readStatusInfo(const Json::Value& object, StatusInfo& out);
bool readMsgBody(const Json::Value& object, MsgBody& out);
/// An entry of a message notice: with "milli_rec_time", without "channel_source".
bool readKMsgListItem(const Json::Value& object, KMsg& out);
/// The message of a file task: with "channel_source", without "milli_rec_time".
bool readKMsg(const Json::Value& object, KMsg& out);
bool readOfflineMsg(const Json::Value& object, OfflineMsg& out);
bool readDiscoverServiceInfoResult(const Json::Value& object, DiscoverServiceInfoResult& out);

// Text readers.

bool deviceResponseFromJson(const QString& text, DeviceResponse<DeviceInfo>& out);
bool deviceListResponseFromJson(const QString& text, DeviceResponse<DeviceInfoList>& out);
bool lastModifiedResponseFromJson(const QString& text, DeviceResponse<LastModifiedTime>& out);
bool ackMsgFromJson(const QString& text, AckMsg& out);
bool ackProcessFromJson(const QString& text, AckProcess& out);
bool discoverServiceInfoResultFromJson(const QString& text, DiscoverServiceInfoResult& out);
bool discoverIdFromJson(const QString& text, quint64& out);
bool fileTaskInfoFromJson(const QString& text, KFileTaskInfo& out);
bool noticeStatusFromJson(const QString& text, NoticeStatus& out);
/// The "msgs" of a message notice; `channel_source` stays 0.
bool msgListFromJson(const QString& text, QList<KMsg>& out);
bool pingNearFieldResultFromJson(const QString& text, PingNearFieldResult& out);
bool recvUnreadFromJson(const QString& text, RecvUnread& out);
bool successFromJson(const QString& text, bool& out);
bool onlineFromJson(const QString& text, bool& out);
bool unreadNumItemFromJson(const QString& text, UnreadNumItem& out);

/// `value` as compact UTF-8 text.
std::string writeJsonText(const Json::Value& value);

// Field writers. Each sets the member `key` of `object` to the value's JSON form, replacing what stood there: a
// text a string, a number an integer (unsigned 64-bit values unsigned), a record an object with all its keys, a list
// an array in list order. `required` matters only to readers.

void setValue(Json::Value& object, const QString& value, const char* key, bool required);
/// A literal would otherwise become a boolean.
void setValue(Json::Value& object, const char* value, const char* key, bool required) = delete;
void setValue(Json::Value& object, qint32 value, const char* key, bool required);
void setValue(Json::Value& object, quint64 value, const char* key, bool required);
void setValue(Json::Value& object, bool value, const char* key, bool required);
/// UTF-8 bytes, as they are.
void setValue(Json::Value& object, const std::string& value, const char* key, bool required);
void setValue(Json::Value& object, const QList<qint32>& value, const char* key, bool required);
void setValue(Json::Value& object, const Identify& value, const char* key, bool required);
void setValue(Json::Value& object, const IdentifyInfo& value, const char* key, bool required);
void setValue(Json::Value& object, const ClientInfo& value, const char* key, bool required);
void setValue(Json::Value& object, const AdditionalInfo& value, const char* key, bool required);
/// The brand under "brand" and again under "branch".
void setValue(Json::Value& object, const OsInfo& value, const char* key, bool required);
void setValue(Json::Value& object, const NetInfo& value, const char* key, bool required);
void setValue(Json::Value& object, const MsgBody& value, const char* key, bool required);
void setValue(Json::Value& object, const QList<AbilityInfo>& value, const char* key, bool required);
void setValue(Json::Value& object, const QList<DeviceInfo>& value, const char* key, bool required);

/// Applies setValue to each (value, key, required) triple in order.
template<typename Value, typename... Rest>
void setValues(Json::Value& object, const Value& value, const char* key, bool required, Rest&&... rest)
{
    setValue(object, value, key, required);
    if constexpr (sizeof...(Rest) > 0)
        setValues(object, std::forward<Rest>(rest)...);
}

// Object writers: every key of the record into `object`, whose other members stay.

void writeDeviceInfo(const DeviceInfo& device, Json::Value& object);
void writeSysNotifyInfo(const SysNotifyInfo& notify, Json::Value& object);
void writeSendMsgReq(const SendMsgReq& request, Json::Value& object);
/// [{"action", "version"}, ...]
Json::Value abilityListToJson(const QList<AbilityInfo>& abilities);

// Text writers.

std::string abilityInfoToJson(const AbilityInfo& ability);
std::string identifyToJson(const Identify& identify);
std::string discoverServiceReqToJson(const DiscoverServiceReq& request);
std::string handleMsgReqToJson(const HandleMsgReq& request);
std::string queryOfflineMsgReqToJson(const QueryOfflineMsgReq& request);
std::string recoverTaskReqToJson(const RecoverTaskReq& request);
std::string sendMsgReqToJson(const SendMsgReq& request);
std::string renameDeviceReqToJson(const RenameDeviceReq& request);
QString deviceListFilterToJson(const DeviceListFilter& filter);
QString actionToJson(const QString& action);
QString ownerIdToJson(const QString& ownerId);
QString discoverIdToJson(quint64 discoverId);
QString pingNearFieldReqToJson(const PingNearFieldReq& request);
QString deviceResponseToJson(const DeviceResponse<DeviceInfo>& response);
QString deviceListResponseToJson(const DeviceResponse<DeviceInfoList>& response);

// The envelope and its operation.

/// Readable when "operation" is an object and "body" a string; the other members are taken when they have the
/// right kind, and a broken operation stays {0, 0}.
bool communicationContentFromJson(const std::string& text, Internal::CommunicationContent& out);
std::string communicationContentToJson(const Internal::CommunicationContent& content);
/// Readable when "type" and "ability" are both integral.
bool operationFromJson(const std::string& text, Operation& out);
std::string operationToJson(const Operation& operation);

} // namespace SoftBus::Protocol
