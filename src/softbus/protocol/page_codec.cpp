#include "softbus/protocol/page_codec.h"

#include "softbus/protocol/record_fields.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace SoftBus::Protocol {

using namespace Fields;

namespace {

// The public getters take part in reading records too.
using Protocol::getValue;

/// A page's number truncated toward zero and clamped to the range of `Integer`.
template<typename Integer>
Integer clampedInteger(double number)
{
    using Limits = std::numeric_limits<Integer>;
    number = std::trunc(number);
    if (!(number > double(Limits::min())))
        return Limits::min();
    if (number >= double(Limits::max()))
        return Limits::max();
    return Integer(number);
}

template<typename Store>
bool take(const QJsonObject& object, const char* key, bool required, QJsonValue::Type type, Store store)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.type() != type)
        return !required;
    store(value);
    return true;
}

bool getValue(const QJsonObject& object, QString& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::String, [&](const QJsonValue& value) { out = value.toString(); });
}

bool getValue(const QJsonObject& object, bool& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Bool, [&](const QJsonValue& value) { out = value.toBool(); });
}

template<typename Integer>
requires std::is_integral_v<Integer>
bool getValue(const QJsonObject& object, Integer& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Double,
                [&](const QJsonValue& value) { out = clampedInteger<Integer>(value.toDouble()); });
}

/// Elements that are not texts give empty texts.
bool getValue(const QJsonObject& object, QStringList& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Array, [&](const QJsonValue& value) {
        for (const QJsonValue element : value.toArray())
            out.append(element.toString());
    });
}

/// Elements that are not numbers give 0.
bool getValue(const QJsonObject& object, QList<qint32>& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Array, [&](const QJsonValue& value) {
        for (const QJsonValue element : value.toArray())
            out.append(clampedInteger<qint32>(element.toDouble(0)));
    });
}

template<Described Record>
bool readRecord(const QJsonObject& object, Record& out);

template<Described Record>
bool getValue(const QJsonObject& object, Record& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Object,
                [&](const QJsonValue& value) { readRecord(value.toObject(), out); });
}

/// An element that is no object reads as an empty one.
template<Described Record>
bool getValue(const QJsonObject& object, QList<Record>& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::Array, [&](const QJsonValue& value) {
        for (const QJsonValue element : value.toArray()) {
            Record record;
            readRecord(element.toObject(), record);
            out.append(record);
        }
    });
}

template<Described Record>
bool readRecord(const QJsonObject& object, Record& out)
{
    return visitUntilFalse(RecordFields<Record>::list, [&](const auto& entry) {
        return getValue(object, out.*entry.member, entry.key, entry.required);
    });
}

// Writing

QJsonValue toPage(const QString& value)
{
    return value;
}

QJsonValue toPage(bool value)
{
    return value;
}

template<typename Integer>
requires std::is_integral_v<Integer> QJsonValue toPage(Integer value)
{
    return double(value);
}

template<Described Record>
QJsonObject toPage(const Record& record);

template<typename Element>
QJsonArray toPage(const QList<Element>& elements)
{
    QJsonArray array;
    for (const Element& element : elements)
        array.append(toPage(element));
    return array;
}

QJsonArray toPage(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

template<Described Record>
QJsonObject toPage(const Record& record)
{
    QJsonObject object;
    visitEach(RecordFields<Record>::list,
              [&](const auto& entry) { object.insert(QLatin1String(entry.key), toPage(record.*entry.member)); });
    return object;
}

} // namespace

bool getValue(const QJsonObject& object, QList<DeviceInfo>& out, const char* key, bool required)
{
    return getValue<DeviceInfo>(object, out, key, required);
}

bool getValue(const QJsonObject& object, std::string& out, const char* key, bool required)
{
    return take(object, key, required, QJsonValue::String,
                [&](const QJsonValue& value) { out = value.toString().toStdString(); });
}

void setValue(QJsonObject& object, const IdentifyInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const ClientInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const AdditionalInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const OsInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const NetInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const MsgBody& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const StatusInfo& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const QList<AbilityInfo>& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const QList<Identify>& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const QList<DeviceStatus>& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

void setValue(QJsonObject& object, const DeviceInfoList& value, const char* key, bool)
{
    object.insert(QLatin1String(key), toPage(value));
}

bool readIdentify(const QJsonObject& object, Identify& out)
{
    return readRecord(object, out);
}

bool readIdentifyInfo(const QJsonObject& object, IdentifyInfo& out)
{
    return readRecord(object, out);
}

bool readAbilityInfo(const QJsonObject& object, AbilityInfo& out)
{
    return readRecord(object, out);
}

bool readAdditionalInfo(const QJsonObject& object, AdditionalInfo& out)
{
    return readRecord(object, out);
}

bool readClientInfo(const QJsonObject& object, ClientInfo& out)
{
    return readRecord(object, out);
}

bool readOsInfo(const QJsonObject& object, OsInfo& out)
{
    return readRecord(object, out);
}

bool readNetInfo(const QJsonObject& object, NetInfo& out)
{
    return readRecord(object, out);
}

bool readDeviceInfo(const QJsonObject& object, DeviceInfo& out)
{
    return readRecord(object, out);
}

bool readDeviceInfoList(const QJsonObject& object, DeviceInfoList& out)
{
    return readRecord(object, out);
}

bool readDeviceStatus(const QJsonObject& object, DeviceStatus& out)
{
    return readRecord(object, out);
}

bool readOperation(const QJsonObject& object, Operation& out)
{
    return readRecord(object, out);
}

bool readMsgBody(const QJsonObject& object, MsgBody& out)
{
    return readRecord(object, out);
}

bool readSysNotifyInfo(const QJsonObject& object, SysNotifyInfo& out)
{
    return readRecord(object, out);
}

bool readSendMsgReq(const QJsonObject& object, SendMsgReq& out)
{
    return readRecord(object, out);
}

bool readHandleMsgReq(const QJsonObject& object, HandleMsgReq& out)
{
    return readRecord(object, out);
}

bool readQueryOfflineMsgReq(const QJsonObject& object, QueryOfflineMsgReq& out)
{
    return readRecord(object, out);
}

bool readDiscoverServiceReq(const QJsonObject& object, DiscoverServiceReq& out)
{
    return readRecord(object, out);
}

bool readCommunicationContent(const QJsonObject& object, JsCommunicationContent& out)
{
    return readRecord(object, out);
}

QJsonObject writeIdentifyInfo(const IdentifyInfo& identify)
{
    return toPage(identify);
}

QJsonObject writeDeviceInfo(const DeviceInfo& device)
{
    return toPage(device);
}

QJsonObject writeDeviceInfoList(const QList<DeviceInfo>& devices)
{
    return toPage(DeviceInfoList{devices});
}

QJsonObject writeDeviceResponse(const DeviceResponse<DeviceInfo>& response)
{
    return toPage(response);
}

QJsonObject writeDeviceListResponse(const DeviceResponse<DeviceInfoList>& response)
{
    return toPage(response);
}

QJsonObject writeLastModifiedResponse(const DeviceResponse<LastModifiedTime>& response)
{
    return toPage(response);
}

QJsonObject writeNoticeStatus(const NoticeStatus& notice)
{
    return toPage(notice);
}

QJsonObject writePingNearFieldResult(const PingNearFieldResult& result)
{
    return toPage(result);
}

QJsonObject writeAckMsg(const AckMsg& ack)
{
    return toPage(ack);
}

QJsonObject writeAckProcess(const AckProcess& ack)
{
    return toPage(ack);
}

QJsonObject writeCommunicationContent(const JsCommunicationContent& content)
{
    return toPage(content);
}

QJsonObject writeDiscoverServiceInfoResult(const DiscoverServiceInfoResult& result)
{
    return toPage(result);
}

QJsonObject writeFileTaskInfo(const KFileTaskInfo& task)
{
    return toPage(task);
}

QJsonObject writeKMsg(const KMsg& message)
{
    return toPage(message);
}

QJsonObject writeRecvUnread(const RecvUnread& unread)
{
    return toPage(unread);
}

QJsonObject writeOfflineMsg(const OfflineMsg& message)
{
    return toPage(message);
}

QJsonObject writeUnreadNumItem(const UnreadNumItem& item)
{
    return toPage(item);
}

} // namespace SoftBus::Protocol
