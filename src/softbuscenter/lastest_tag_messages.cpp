#include "softbuscenter/lastest_tag_controller.h"

#include "softbus/business/communicator_proxy.h"
#include "softbus/protocol/wire_codec.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include "uikit/dc_info.h"

#include <QDateTime>

#include <json/json.h>

#include <atomic>

using SoftBus::Business::KCommunicatorProxy;
using SoftBus::Protocol::DeviceInfo;

namespace {

constexpr auto kSyncFileTagAction = "sync_file_tag";
constexpr qint32 kSyncFileTagVersion = 8;
constexpr qint32 kRouteType = 1;
constexpr qint32 kSendMode = 1;
constexpr int kOnlineStatus = 1;
/// This PC and at least one other.
constexpr int kFewestDevices = 2;
constexpr auto kPushCmd = "push_lastactivate_label";
constexpr auto kCloseCmd = "close_lastactivate_label";
constexpr auto kGetCmd = "get_activate_label";
constexpr LogTag kSyncTagLog{L"newFileSyncTag"};

std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// A message of `cmd`, with `entry` as the one element of its data when given.
QString messageText(const char* cmd, const Json::Value* entry = nullptr)
{
    Json::Value message(Json::objectValue);
    message["cmd"] = cmd;
    if (entry)
        message["data"].append(*entry);
    return QString::fromStdString(SoftBus::Protocol::writeJsonText(message));
}

} // namespace

void LastestActivateSyncTagController::sendPushLastActivateLabel()
{
    Json::Value tag(Json::objectValue);
    tag["fid"] = utf8(m_currentTag.fid);
    tag["fformat"] = utf8(m_currentTag.fformat);
    tag["fname"] = utf8(m_currentTag.fname);
    tag["activateTime"] = Json::Int64(m_currentTag.activateTime);
    tag["uuid"] = utf8(m_currentTag.uuid);
    tag["ftype"] = m_currentTag.ftype;
    sendToOnlineDevices({}, messageText(kPushCmd, &tag));
}

void LastestActivateSyncTagController::sendCloseLastActivateLabel(const QString& fid)
{
    Json::Value tag(Json::objectValue);
    tag["fid"] = utf8(fid);
    tag["closeTime"] = Json::Int64(QDateTime::currentMSecsSinceEpoch());
    sendToOnlineDevices({}, messageText(kCloseCmd, &tag));
}

void LastestActivateSyncTagController::sendGetActivateLabel()
{
    sendToOnlineDevices({}, messageText(kGetCmd));
}

void LastestActivateSyncTagController::sendToOnlineDevices(const QList<DeviceInfo>& devices, const QString& text)
{
    if (!devices.isEmpty()) {
        sendMessage(devices, text);
        return;
    }
    queryOnlineDevices([this, text](const QList<DeviceInfo>& online) {
        if (online.size() < kFewestDevices)
            return;
        const QString self = KDcInfoCDetail::getHdid3();
        QList<DeviceInfo> others;
        for (const DeviceInfo& device : online) {
            if (device.identify_info.device_id.compare(self, Qt::CaseInsensitive) != 0)
                others << device;
        }
        sendMessage(others, text);
    });
}

void LastestActivateSyncTagController::queryOnlineDevices(std::function<void(const QList<DeviceInfo>&)> callback)
{
    using Reply = SoftBus::Protocol::DeviceResponse<SoftBus::Protocol::DeviceInfoList>;
    // A channel may answer more than once; the flag lets the first answer through only.
    auto finished = std::make_shared<std::atomic_bool>(false);
    const QPointer<LastestActivateSyncTagController> guard(this);
    KCommunicatorProxy::instance()->getDeviceInfoList(
        kOnlineStatus, [guard, finished, callback = std::move(callback)](int code, const Reply& reply) {
            if (finished->load())
                return;
            postToGuiThread(guard, [finished, callback, code, devices = reply.data.devices] {
                if (finished->exchange(true))
                    return;
                if (code == 0)
                    SoftbusCenterManager::instance()->updateOnlineDeviceList(devices);
                callback(code == 0 ? devices : QList<DeviceInfo>());
            });
        });
}

void LastestActivateSyncTagController::sendMessage(const QList<DeviceInfo>& devices, const QString& text)
{
    if (devices.isEmpty())
        return;
    logInfo(kSyncTagLog, "%1 %2", "LastestActivateSyncTagController::sendMessage",
            formatText("send Message deviceCount = %1,  msg = %2", devices.size(), text));
    SoftBus::Protocol::SendMsgReq request;
    request.targets = devices;
    request.body.action = kSyncFileTagAction;
    request.body.version = kSyncFileTagVersion;
    request.body.content = text;
    request.routeType = kRouteType;
    request.fileTransferEncrypt = true;
    request.sendMode = kSendMode;
    request.operation = 0;
    KCommunicatorProxy::instance()->sendMsg(request, [](int code, const SoftBus::Protocol::AckMsg&) {
        logInfo("LastestActivateSyncTagController sendSyncFileActionMessage: %1", code);
    });
}
