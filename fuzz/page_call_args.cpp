// Arguments of the device pages' calls: any JSON object a page sends. Nothing may crash, and what the codec reads
// it writes back in a form that it reads the same way again.

#include "checks.h"

#include "softbus/protocol/page_codec.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

using namespace SoftBus::Protocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();

    checkRoundTrip<DeviceInfo>(object, readDeviceInfo, writeDeviceInfo);
    checkRoundTrip<IdentifyInfo>(object, readIdentifyInfo, writeIdentifyInfo);
    checkRoundTrip<JsCommunicationContent>(object, readCommunicationContent, writeCommunicationContent);

    Identify identify;
    readIdentify(object, identify);
    AbilityInfo ability;
    readAbilityInfo(object, ability);
    AdditionalInfo additional;
    readAdditionalInfo(object, additional);
    ClientInfo client;
    readClientInfo(object, client);
    OsInfo os;
    readOsInfo(object, os);
    NetInfo net;
    readNetInfo(object, net);
    DeviceInfoList list;
    readDeviceInfoList(object, list);
    DeviceStatus status;
    readDeviceStatus(object, status);
    Operation operation;
    readOperation(object, operation);
    MsgBody body;
    readMsgBody(object, body);
    SysNotifyInfo notify;
    readSysNotifyInfo(object, notify);
    SendMsgReq send;
    readSendMsgReq(object, send);
    HandleMsgReq handle;
    readHandleMsgReq(object, handle);
    QueryOfflineMsgReq offline;
    readQueryOfflineMsgReq(object, offline);
    DiscoverServiceReq discover;
    readDiscoverServiceReq(object, discover);
    return 0;
}
