#pragma once

#include "softbus/protocol/device_records.h"
#include "softbus/protocol/operation.h"

#include <string>

// The records of the device bus that carry messages between devices, file-transfer tasks and their recovery, and
// the page form of the envelope. Fields marked "code" are read without a range check: an integral value keeps its
// low 32 bits.

namespace SoftBus::Protocol {

struct StatusInfo
{
    qint32 code = -1;
    QString msg;
};

struct MsgBody
{
    QString action; ///< the kind of message; listeners choose messages by it
    qint32 version = 0;
    QString content;
};

struct SysNotifyInfo
{
    QString cmd;
    QString target_type;
    QString ext;
    std::string title; ///< UTF-8 bytes
    std::string body;  ///< UTF-8 bytes
};

/// A message between devices.
struct KMsg
{
    quint64 client_id = 0;
    quint64 msg_id = 0;
    IdentifyInfo from;
    IdentifyInfo to;
    MsgBody body;
    quint32 receive_time = 0;
    qint32 handle_status = 0;
    qint64 milli_rec_time = 0;
    QString ip;
    qint64 seq_id = 0;
    qint32 port = 0;
    qint32 view = 0;
    qint32 channel_source = 0; ///< code; not in a message notice: set from the envelope that carried it
};

/// An entry of the offline-message queue.
struct OfflineMsg
{
    quint64 msg_id = 0;
    IdentifyInfo from;
    IdentifyInfo to;
    MsgBody body;
    quint64 receive_time = 0;
    qint32 handle_status = 0;
    qint32 x_report = 0; ///< code, under the key "X-report"
    quint64 client_id = 0;
};

struct SendMsgReq
{
    QList<DeviceInfo> targets;
    MsgBody body;
    SysNotifyInfo sys_notify_info;
    qint32 routeType = 0;
    bool fileTransferEncrypt = false;
    qint32 sendMode = 0;
    qint32 operation = 0;
    QString filePath;
};

/// The reply to a send.
struct AckMsg
{
    quint64 client_id = 0;
    StatusInfo status_info;
    QList<Identify> invalid_devices;
    quint32 receive_time = 0;
    quint64 msg_id = 0;
};

/// Marks queued messages as handled.
struct HandleMsgReq
{
    quint64 cur = 0;
    quint64 lastCur = 0;
    quint64 handleStatus = 0;
    QString queue;
};

struct AckProcess
{
    quint64 client_id = 0;
    StatusInfo status_info;
};

struct QueryOfflineMsgReq
{
    quint64 lastCur = 0;
    quint64 lastMaxCur = 0;
    quint64 count = 0;
    QString action;
};

struct RecvUnread
{
    quint64 client_id = 0;
    StatusInfo status_info;
    QList<OfflineMsg> msgs;
    QString queue;
    quint64 next_cur = 0;
};

/// The offline-message notice.
struct UnreadNumItem
{
    QString queue;
    qint32 count = 0;
};

/// The state of one file-transfer task.
struct KFileTaskInfo
{
    QString ip;
    QString ownerId;
    QString fileId;
    qint64 taskId = 0;
    QString filePath;
    qint64 fileSize = 0;
    qint64 currentOffet = 0; ///< peers spell it this way
    qint64 time = 0;
    qint32 port = 0;
    qint32 taskType = 0;    ///< code
    qint32 fileResult = -1; ///< code
    qint32 fileStatus = -1; ///< code
    KMsg msg;
};

struct RecoverTaskReq
{
    QString ownerId;
    bool isSender = false;
    QString deviceId;
    QString host;
    QList<qint32> ports;
};

/// The envelope as pages see it: the task id travels as decimal text.
struct JsCommunicationContent : Internal::CommunicationContent
{
    QString taskIdText;
};

} // namespace SoftBus::Protocol
