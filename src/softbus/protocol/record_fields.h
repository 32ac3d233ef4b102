#pragma once

#include "softbus/protocol/field_table.h"
#include "softbus/protocol/message_records.h"

// The one description of each record's JSON keys, shared by the wire codec and the page codec. The order of the
// entries is the order in which readers take the keys.

namespace SoftBus::Protocol::Fields {

// Devices

template<>
struct RecordFields<Identify>
{
    static constexpr auto list = table(required("app_id", &Identify::app_id), required("user_id", &Identify::user_id),
                                       required("device_id", &Identify::device_id));
};

template<>
struct RecordFields<IdentifyInfo>
{
    static constexpr auto list =
        table(required("app_id", &IdentifyInfo::app_id), required("user_id", &IdentifyInfo::user_id),
              required("device_id", &IdentifyInfo::device_id), optional("device_name", &IdentifyInfo::device_name));
};

template<>
struct RecordFields<AbilityInfo>
{
    static constexpr auto list =
        table(required("action", &AbilityInfo::action), required("version", &AbilityInfo::version));
};

template<>
struct RecordFields<ClientInfo>
{
    static constexpr auto list = table(required("version", &ClientInfo::version),
                                       required("channel", &ClientInfo::channel), required("type", &ClientInfo::type));
};

template<>
struct RecordFields<AdditionalInfo>
{
    static constexpr auto list = table(required("roaming_device_id", &AdditionalInfo::roaming_device_id),
                                       required("dsc_version", &AdditionalInfo::dsc_version));
};

// "branch" is read after "brand", so it wins, and both are written from the one field.
template<>
struct RecordFields<OsInfo>
{
    static constexpr auto list = table(optional("type", &OsInfo::type), optional("level", &OsInfo::level),
                                       optional("brand", &OsInfo::brand), optional("branch", &OsInfo::brand));
};

template<>
struct RecordFields<NetInfo>
{
    static constexpr auto list = table(required("type", &NetInfo::type), required("ip", &NetInfo::ip),
                                       optional("port", &NetInfo::port), optional("ports", &NetInfo::ports));
};

template<>
struct RecordFields<DeviceInfo>
{
    static constexpr auto list =
        table(required("identify_info", &DeviceInfo::identify_info),
              required("ability_info", &DeviceInfo::ability_info), required("client_info", &DeviceInfo::client_info),
              required("additional_info", &DeviceInfo::additional_info), required("ext", &DeviceInfo::ext),
              required("os_info", &DeviceInfo::os_info), required("net_info", &DeviceInfo::net_info),
              required("status", &DeviceInfo::status), required("register_time", &DeviceInfo::register_time),
              required("last_modified_time", &DeviceInfo::last_modified_time));
};

template<>
struct RecordFields<DeviceInfoList>
{
    static constexpr auto list = table(required("devices", &DeviceInfoList::devices));
};

template<>
struct RecordFields<LastModifiedTime>
{
    static constexpr auto list = table(required("last_modified_time", &LastModifiedTime::last_modified_time));
};

template<typename Data>
struct RecordFields<DeviceResponse<Data>>
{
    static constexpr auto list =
        table(required("code", &DeviceResponse<Data>::code), required("msg", &DeviceResponse<Data>::msg),
              optional("data", &DeviceResponse<Data>::data));
};

template<>
struct RecordFields<DeviceListFilter>
{
    static constexpr auto list =
        table(required("status", &DeviceListFilter::status), required("ability", &DeviceListFilter::ability),
              required("app_id", &DeviceListFilter::app_id));
};

template<>
struct RecordFields<RenameDeviceReq>
{
    static constexpr auto list =
        table(required("device", &RenameDeviceReq::device), required("name", &RenameDeviceReq::name));
};

template<>
struct RecordFields<DeviceStatus>
{
    static constexpr auto list =
        table(required("identify_info", &DeviceStatus::identify_info), required("type", &DeviceStatus::type),
              required("update_keys", &DeviceStatus::update_keys));
};

template<>
struct RecordFields<NoticeStatus>
{
    static constexpr auto list = table(required("devices", &NoticeStatus::devices));
};

template<>
struct RecordFields<PingNearFieldReq>
{
    static constexpr auto list =
        table(required("devices", &PingNearFieldReq::devices), required("timeout", &PingNearFieldReq::timeout));
};

template<>
struct RecordFields<PingNearFieldResult>
{
    static constexpr auto list =
        table(required("devices", &PingNearFieldResult::devices), required("ports", &PingNearFieldResult::ports));
};

template<>
struct RecordFields<DiscoverServiceReq>
{
    static constexpr auto list =
        table(required("name", &DiscoverServiceReq::name), required("type", &DiscoverServiceReq::type),
              required("id", &DiscoverServiceReq::id), required("operation", &DiscoverServiceReq::operation));
};

template<>
struct RecordFields<DiscoverServiceInfoResult>
{
    static constexpr auto list = table(
        required("name", &DiscoverServiceInfoResult::name), required("ip", &DiscoverServiceInfoResult::ip),
        required("port", &DiscoverServiceInfoResult::port), required("device", &DiscoverServiceInfoResult::device),
        required("state", &DiscoverServiceInfoResult::state), required("id", &DiscoverServiceInfoResult::id),
        requiredCode("operation", &DiscoverServiceInfoResult::operation));
};

// Messages

template<>
struct RecordFields<StatusInfo>
{
    static constexpr auto list = table(required("code", &StatusInfo::code), required("msg", &StatusInfo::msg));
};

template<>
struct RecordFields<MsgBody>
{
    static constexpr auto list = table(required("action", &MsgBody::action), required("version", &MsgBody::version),
                                       required("content", &MsgBody::content));
};

template<>
struct RecordFields<SysNotifyInfo>
{
    static constexpr auto list =
        table(required("cmd", &SysNotifyInfo::cmd), required("target_type", &SysNotifyInfo::target_type),
              required("ext", &SysNotifyInfo::ext), required("title", &SysNotifyInfo::title),
              required("body", &SysNotifyInfo::body));
};

/// A message as a file task carries it, and as pages see it: with the channel, without the milliseconds.
template<>
struct RecordFields<KMsg>
{
    static constexpr auto list =
        table(optional("client_id", &KMsg::client_id), optional("msg_id", &KMsg::msg_id), required("from", &KMsg::from),
              required("to", &KMsg::to), required("body", &KMsg::body), optional("receive_time", &KMsg::receive_time),
              optional("handle_status", &KMsg::handle_status), optionalCode("channel_source", &KMsg::channel_source),
              optional("ip", &KMsg::ip), optional("port", &KMsg::port), optional("seq_id", &KMsg::seq_id),
              optional("view", &KMsg::view));
};

/// A message as a message notice lists it: the channel comes from the envelope instead.
inline constexpr auto kMsgListItemFields =
    table(optional("client_id", &KMsg::client_id), optional("msg_id", &KMsg::msg_id), required("from", &KMsg::from),
          required("to", &KMsg::to), required("body", &KMsg::body), optional("receive_time", &KMsg::receive_time),
          optional("milli_rec_time", &KMsg::milli_rec_time), optional("handle_status", &KMsg::handle_status),
          optional("ip", &KMsg::ip), optional("port", &KMsg::port), optional("seq_id", &KMsg::seq_id),
          optional("view", &KMsg::view));

template<>
struct RecordFields<OfflineMsg>
{
    static constexpr auto list = table(
        required("msg_id", &OfflineMsg::msg_id), required("from", &OfflineMsg::from), required("to", &OfflineMsg::to),
        required("body", &OfflineMsg::body), required("receive_time", &OfflineMsg::receive_time),
        required("handle_status", &OfflineMsg::handle_status), optional("client_id", &OfflineMsg::client_id),
        optionalCode("X-report", &OfflineMsg::x_report));
};

template<>
struct RecordFields<SendMsgReq>
{
    static constexpr auto list = table(
        required("targets", &SendMsgReq::targets), required("body", &SendMsgReq::body),
        optional("sys_notify_info", &SendMsgReq::sys_notify_info), optional("routeType", &SendMsgReq::routeType),
        optional("filePath", &SendMsgReq::filePath), optional("fileTransferEncrypt", &SendMsgReq::fileTransferEncrypt),
        optional("sendMode", &SendMsgReq::sendMode), optional("operation", &SendMsgReq::operation));
};

template<>
struct RecordFields<AckMsg>
{
    static constexpr auto list =
        table(required("client_id", &AckMsg::client_id), required("status_info", &AckMsg::status_info),
              optional("invalid_devices", &AckMsg::invalid_devices), optional("receive_time", &AckMsg::receive_time),
              optional("msg_id", &AckMsg::msg_id));
};

template<>
struct RecordFields<HandleMsgReq>
{
    static constexpr auto list =
        table(required("cur", &HandleMsgReq::cur), required("lastCur", &HandleMsgReq::lastCur),
              required("handleStatus", &HandleMsgReq::handleStatus), required("queue", &HandleMsgReq::queue));
};

template<>
struct RecordFields<AckProcess>
{
    static constexpr auto list =
        table(required("client_id", &AckProcess::client_id), required("status_info", &AckProcess::status_info));
};

template<>
struct RecordFields<QueryOfflineMsgReq>
{
    static constexpr auto list = table(
        required("lastCur", &QueryOfflineMsgReq::lastCur), required("lastMaxCur", &QueryOfflineMsgReq::lastMaxCur),
        required("count", &QueryOfflineMsgReq::count), required("action", &QueryOfflineMsgReq::action));
};

template<>
struct RecordFields<RecvUnread>
{
    static constexpr auto list =
        table(required("client_id", &RecvUnread::client_id), required("status_info", &RecvUnread::status_info),
              optional("msgs", &RecvUnread::msgs), required("queue", &RecvUnread::queue),
              required("next_cur", &RecvUnread::next_cur));
};

template<>
struct RecordFields<UnreadNumItem>
{
    static constexpr auto list =
        table(required("queue", &UnreadNumItem::queue), required("count", &UnreadNumItem::count));
};

template<>
struct RecordFields<KFileTaskInfo>
{
    static constexpr auto list =
        table(required("ip", &KFileTaskInfo::ip), required("port", &KFileTaskInfo::port),
              required("ownerId", &KFileTaskInfo::ownerId), required("fileId", &KFileTaskInfo::fileId),
              required("taskId", &KFileTaskInfo::taskId), required("filePath", &KFileTaskInfo::filePath),
              required("fileSize", &KFileTaskInfo::fileSize), required("currentOffet", &KFileTaskInfo::currentOffet),
              required("time", &KFileTaskInfo::time), requiredCode("taskType", &KFileTaskInfo::taskType),
              requiredCode("fileResult", &KFileTaskInfo::fileResult),
              requiredCode("fileStatus", &KFileTaskInfo::fileStatus), required("msg", &KFileTaskInfo::msg));
};

template<>
struct RecordFields<RecoverTaskReq>
{
    static constexpr auto list =
        table(required("ownerId", &RecoverTaskReq::ownerId), required("isSender", &RecoverTaskReq::isSender),
              required("deviceId", &RecoverTaskReq::deviceId), required("host", &RecoverTaskReq::host),
              required("ports", &RecoverTaskReq::ports));
};

// The envelope

template<>
struct RecordFields<Operation>
{
    static constexpr auto list =
        table(requiredCode("type", &Operation::type), requiredCode("ability", &Operation::ability));
};

/// The envelope on the device bus. A missing or broken "operation" leaves the rest of it at 0.
template<>
struct RecordFields<Internal::CommunicationContent>
{
    using Content = Internal::CommunicationContent;
    static constexpr auto list = table(optional("taskId", &Content::taskId), required("operation", &Content::operation),
                                       required("body", &Content::body), optional("done", &Content::done),
                                       optionalCode("channelType", &Content::channelType));
};

/// The envelope as pages see it: the task id is text, and a number under "taskId" is not taken.
template<>
struct RecordFields<JsCommunicationContent>
{
    using Content = JsCommunicationContent;
    static constexpr auto list =
        table(optional("taskId", &Content::taskIdText), required("operation", &Content::operation),
              required("body", &Content::body), optional("done", &Content::done),
              optionalCode("channelType", &Content::channelType));
};

} // namespace SoftBus::Protocol::Fields
