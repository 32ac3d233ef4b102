// Text that arrives from the device bus: envelopes and the records in their bodies. Nothing may crash, and a record
// that the wire codec reads must survive the pages' codec both ways unchanged.

#include "checks.h"

#include "softbus/protocol/page_codec.h"
#include "softbus/protocol/wire_codec.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string>

using namespace SoftBus::Protocol;

namespace {

/// A device read from the bus reaches a page and comes back from it unchanged.
void roundTripDevice(const DeviceInfo& device)
{
    checkRoundTrip<DeviceInfo>(writeDeviceInfo(device), readDeviceInfo, writeDeviceInfo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), int(bytes.size()));

    Internal::CommunicationContent content;
    if (communicationContentFromJson(bytes, content)) {
        Internal::CommunicationContent again;
        check(communicationContentFromJson(communicationContentToJson(content), again));
    }

    DeviceResponse<DeviceInfoList> list;
    if (deviceListResponseFromJson(text, list)) {
        for (const DeviceInfo& device : list.data.devices)
            roundTripDevice(device);
    }
    DeviceResponse<DeviceInfo> one;
    if (deviceResponseFromJson(text, one))
        roundTripDevice(one.data);

    DeviceResponse<LastModifiedTime> modified;
    lastModifiedResponseFromJson(text, modified);
    AckMsg ack;
    ackMsgFromJson(text, ack);
    AckProcess process;
    ackProcessFromJson(text, process);
    DiscoverServiceInfoResult discovered;
    discoverServiceInfoResultFromJson(text, discovered);
    quint64 discoverId = 0;
    discoverIdFromJson(text, discoverId);
    KFileTaskInfo task;
    fileTaskInfoFromJson(text, task);
    NoticeStatus notice;
    noticeStatusFromJson(text, notice);
    QList<KMsg> messages;
    msgListFromJson(text, messages);
    PingNearFieldResult ping;
    pingNearFieldResultFromJson(text, ping);
    RecvUnread unread;
    recvUnreadFromJson(text, unread);
    bool flag = false;
    successFromJson(text, flag);
    onlineFromJson(text, flag);
    return 0;
}
