// Broadcast texts of the cloud service, which any client of the service can send, and the label messages that
// they carry between the user's devices. The frame and the add-on run signed in, with one other device of the
// same user known, and hear each input as every listener of the service's broadcasts hears it: as the whole
// text, as the label message of a broadcast, and as the data of each label message that a device sends. Nothing
// may crash, and no item comes out with an empty action key.

#include "checks.h"
#include "frame.h"

#include "labelsync/label_message.h"
#include "labelsync/work_area_label_sync.h"
#include "softbus/business/broadcast.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

constexpr auto kUser = "u1";
constexpr auto kOtherDevice = "D1";
constexpr auto kApp = "qor-dedivo";
constexpr auto kBroadcastPrefix = "act=broadcast&";
constexpr auto kMessageKey = "fileLabelMessageNotice";

/// The commands of the label messages that devices send one another, answers and relay results among them.
const QStringList kCommands{"push_labels",        "get_labels",        "stop_sync_label",    "get_file_status",
                            "get_all_labels",     "relay_file",        "close_file",         "relay_file_respond",
                            "close_file_respond", "upload_file_begin", "upload_file_update", "upload_file_success",
                            "upload_file_fail"};
/// The items of a broadcast that carry messages between devices, the label messages first.
const QStringList kItems{kMessageKey,
                         "fileLabelDeviceStatus",
                         "softBussDeviceStatusNotice",
                         "broadcastFromSendMyDeviceMsg",
                         "showToastTipBySendMyDevice",
                         "showSendMyDevicePanelToCrossBtn"};

KLumoEventObject* events()
{
    static KLumoEventObject* const cloudEvents = [] {
        KVelkaApplication& frame = fuzzFrame();
        frame.getAccountSDK()->signIn(kUser);
        const QJsonObject device{
            {"identify_info",
             QJsonObject{{"app_id", kApp}, {"user_id", kUser}, {"device_id", kOtherDevice}, {"device_name", "Phone"}}},
            {"status", 1}};
        const QJsonObject list{{"code", 0}, {"msg", "success"}, {"data", QJsonObject{{"devices", QJsonArray{device}}}}};
        KWorkAreaLabelSync::instance()->getSoftBussDeviceListCallBack(compactJsonText(list));
        drainFrame();
        return frame.cloudSvrProxy()->lumoEventObject();
    }();
    return cloudEvents;
}

void hear(const QString& broadcast)
{
    emit events()->signal_broadcast(broadcast);
    drainFrame();
}

/// A label message from the other device of the signed-in user.
QString messageFrom(const QString& cmd, const QJsonValue& data)
{
    const QJsonObject message{
        {"app_id", kApp}, {"user_id", kUser}, {"device_id", kOtherDevice}, {"cmd", cmd}, {"data", data}};
    return kBroadcastPrefix + QString::fromLatin1(kMessageKey) + '=' + compactJsonText(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    SoftBus::Business::BroadcastParams params;
    SoftBus::Business::getBroadcastParams(text, params);
    check(!params.params.contains("act"));

    hear(text);
    for (const QString& item : kItems)
        hear(kBroadcastPrefix + item + '=' + text);
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    for (const QString& cmd : kCommands) {
        hear(messageFrom(cmd, text));
        hear(messageFrom(cmd, QString::fromLatin1(bytes.toBase64())));
        if (!object.isEmpty())
            hear(messageFrom(cmd, object));
    }
    return 0;
}
