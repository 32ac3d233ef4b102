#pragma once

#include "softbus/protocol/message_records.h"

#include <QJsonObject>

// The records as the embedded pages exchange them, as Qt JSON objects with the keys of the device bus. A reader
// takes a value only of exactly the expected JSON type (a missing key is of the wrong type), truncates numbers
// toward zero and clamps them to the range of the field. Writers give 64-bit numbers as doubles, so values above
// 2^53 reach the page rounded; only the envelope's task id travels as text.

namespace SoftBus::Protocol {

// Object readers: the record's keys in order; a required key that is missing or of another type ends the reader
// with false. A sub-record is read with its own reader, whose result is ignored.

bool readIdentify(const QJsonObject& object, Identify& out);
bool readIdentifyInfo(const QJsonObject& object, IdentifyInfo& out);
bool readAbilityInfo(const QJsonObject& object, AbilityInfo& out);
bool readAdditionalInfo(const QJsonObject& object, AdditionalInfo& out);
bool readClientInfo(const QJsonObject& object, ClientInfo& out);
/// Always true.
bool readOsInfo(const QJsonObject& object, OsInfo& out);
bool readNetInfo(const QJsonObject& object, NetInfo& out);
bool readDeviceInfo(const QJsonObject& object, DeviceInfo& out);
/// "devices": an array of device objects.
bool readDeviceInfoList(const QJsonObject& object, DeviceInfoList& out);
bool readDeviceStatus(const QJsonObject& object, DeviceStatus& out);
bool readOperation(const QJsonObject& object, Operation& out);
bool readMsgBody(const QJsonObject& object, MsgBody& out);
bool readSysNotifyInfo(const QJsonObject& object, SysNotifyInfo& out);
bool readSendMsgReq(const QJsonObject& object, SendMsgReq& out);
bool readHandleMsgReq(const QJsonObject& object, HandleMsgReq& out);
bool readQueryOfflineMsgReq(const QJsonObject& object, QueryOfflineMsgReq& out);
bool readDiscoverServiceReq(const QJsonObject& object, DiscoverServiceReq& out);
/// Takes "taskId" only as text, into `taskIdText`.
bool readCommunicationContent(const QJsonObject& object, JsCommunicationContent& out);

// Field getters: a value of exactly the expected type under `key` is stored in `out` (true); otherwise `out` keeps
// its value and the result is !required.

/// An array of devices; an element that is no object reads as an empty one.
bool getValue(const QJsonObject& object, QList<DeviceInfo>& out, const char* key, bool required);
/// A string, as its UTF-8 bytes.
bool getValue(const QJsonObject& object, std::string& out, const char* key, bool required);

// Field writers: set the member `key` of `object` to the value's page form, replacing what stood there. `required`
// matters only to readers.

void setValue(QJsonObject& object, const IdentifyInfo& value, const char* key, bool required);
void setValue(QJsonObject& object, const ClientInfo& value, const char* key, bool required);
void setValue(QJsonObject& object, const AdditionalInfo& value, const char* key, bool required);
/// The brand under "brand" and again under "branch".
void setValue(QJsonObject& object, const OsInfo& value, const char* key, bool required);
void setValue(QJsonObject& object, const NetInfo& value, const char* key, bool required);
void setValue(QJsonObject& object, const MsgBody& value, const char* key, bool required);
void setValue(QJsonObject& object, const StatusInfo& value, const char* key, bool required);
void setValue(QJsonObject& object, const QList<AbilityInfo>& value, const char* key, bool required);
void setValue(QJsonObject& object, const QList<Identify>& value, const char* key, bool required);
void setValue(QJsonObject& object, const QList<DeviceStatus>& value, const char* key, bool required);
/// {"devices": [...]}
void setValue(QJsonObject& object, const DeviceInfoList& value, const char* key, bool required);

// Object writers.

QJsonObject writeIdentifyInfo(const IdentifyInfo& identify);
QJsonObject writeDeviceInfo(const DeviceInfo& device);
/// {"devices": [...]}
QJsonObject writeDeviceInfoList(const QList<DeviceInfo>& devices);
/// {"code", "msg", "data": device}
QJsonObject writeDeviceResponse(const DeviceResponse<DeviceInfo>& response);
/// {"code", "msg", "data": {"devices": [...]}}
QJsonObject writeDeviceListResponse(const DeviceResponse<DeviceInfoList>& response);
QJsonObject writeLastModifiedResponse(const DeviceResponse<LastModifiedTime>& response);
/// {"devices": [device-change entries]}
QJsonObject writeNoticeStatus(const NoticeStatus& notice);
QJsonObject writePingNearFieldResult(const PingNearFieldResult& result);
QJsonObject writeAckMsg(const AckMsg& ack);
/// {"client_id", "status_info"}
QJsonObject writeAckProcess(const AckProcess& ack);
/// "taskId" is `taskIdText`.
QJsonObject writeCommunicationContent(const JsCommunicationContent& content);
QJsonObject writeDiscoverServiceInfoResult(const DiscoverServiceInfoResult& result);
QJsonObject writeFileTaskInfo(const KFileTaskInfo& task);
/// Without "milli_rec_time".
QJsonObject writeKMsg(const KMsg& message);
QJsonObject writeRecvUnread(const RecvUnread& unread);
QJsonObject writeOfflineMsg(const OfflineMsg& message);
QJsonObject writeUnreadNumItem(const UnreadNumItem& item);

} // namespace SoftBus::Protocol
