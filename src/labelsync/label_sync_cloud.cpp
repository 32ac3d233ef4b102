#include "labelsync/work_area_label_sync.h"

#include "softbus/business/cloud_call.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "uikit/json_helper.h"

#include <QJsonArray>

namespace {

constexpr auto kCallStatus = "callStatus";
constexpr auto kErrCode = "errCode";

QJsonObject errorAnswer(int code)
{
    return {{kCallStatus, "error"}, {kErrCode, code}};
}

using KVelkaWorkAreaHelper::cloudProxy;

} // namespace

QJsonObject KWorkAreaLabelSync::getCloudStorage()
{
    constexpr auto kName = "KWorkAreaLabelSync::getCloudStorage";
    logInfo(kAddOnLog, "%1: success", kName);
    const QString userId = KVelkaWorkAreaHelper::getLoginUserId();
    if (userId.isEmpty()) {
        logInfo(kAddOnLog, "%1: userid is empty", kName);
        return errorAnswer(1);
    }
    KCloudSvrProxy* proxy = cloudProxy();
    if (!proxy) {
        logInfo(kAddOnLog, "%1: velkaApp is null", kName);
        return errorAnswer(2);
    }
    qor::lumo::GetStorageInfoArg argument;
    argument.userId = qStringToStdString(userId);
    proxy->asyncCall("getStorageInfo", QGenericArgument("GetStorageInfoArg", &argument), this,
                     "onGetCloudStorageCallBack");
    return {{kCallStatus, "ok"}};
}

void KWorkAreaLabelSync::onGetCloudStorageCallBack(bool ok, const QString& /*requestId*/,
                                                   const GetStorageInfoResult& result)
{
    constexpr auto kName = "KWorkAreaLabelSync::onGetCloudStorageCallBack";
    QJsonObject announcement;
    if (ok && result.state == 0) {
        logInfo(kAddOnLog, "%1: success usedSize:%2 totalSize:%3", kName, qint64(result.usedSize),
                qint64(result.totalSize));
        m_usedSize = QString::number(result.usedSize);
        m_totalSize = QString::number(result.totalSize);
        announcement = {{kCallStatus, "ok"}, {"used", double(result.usedSize)}, {"total", double(result.totalSize)}};
    } else {
        logInfo(kAddOnLog, "%1: bOk:%2 result.state:%3", kName, ok, result.state);
        announcement = errorAnswer(1);
    }
    emit sigNotifyCloudStorageData(JsonHelper::convertQJsonToString(announcement));
}

bool KWorkAreaLabelSync::renameSoftbussDevice(const QString& deviceId, const QString& deviceName)
{
    constexpr auto kName = "KWorkAreaLabelSync::renameSoftbussDevice";
    if (!cloudProxy()) {
        logInfo(kAddOnLog, "%1: velkaApp is null", kName);
        return false;
    }
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end()) {
        logInfo(kAddOnLog, "%1: notFind device:%2", kName, deviceId);
        return false;
    }
    const QJsonObject identify{{"app_id", device->appId},
                               {"user_id", device->userId},
                               {"device_id", device->deviceId},
                               {"device_name", deviceName}};
    const QString data = JsonHelper::convertQJsonToString(
        QJsonObject{{"identify_info", identify}, {"update_keys", QJsonArray{"device_name"}}});
    // The pages show the new name at once; a rename that fails gives the old one back.
    const QString oldName = device->deviceName;
    device->deviceName = deviceName;
    const QString requestId = SoftBus::Business::callCloudService(
        "updateSoftBussDeviceInfo", {{"data", qStringToStdString(data)}}, this, "onRenameSoftBussDeviceCallBack");
    if (requestId.isEmpty()) {
        restoreDeviceName(deviceId, oldName);
        emit sigNotifyRenameResult(deviceId, false);
        return false;
    }
    m_renameRequests.insert(requestId, {deviceId, oldName});
    return true;
}

bool KWorkAreaLabelSync::onRenameSoftBussDeviceCallBack(bool ok, const QString& requestId, const LumoIpcResult& result)
{
    constexpr auto kName = "KWorkAreaLabelSync::onRenameSoftBussDeviceCallBack";
    const auto [deviceId, oldName] = m_renameRequests.take(requestId);
    const auto fail = [&, deviceId = deviceId, oldName = oldName] {
        // The new name was only shown; the device still has its old one.
        if (!deviceId.isEmpty())
            restoreDeviceName(deviceId, oldName);
        emit sigNotifyRenameResult(deviceId, false);
        return false;
    };
    if (!ok || result.state != 0) {
        logInfo(kAddOnLog, "%1: bOk:%2 result.state:%3", kName, ok, result.state);
        return fail();
    }
    const auto response = result.resultMap.find("response");
    const QString responseText =
        response == result.resultMap.end() ? QString() : QString::fromStdString(response->second);
    const QString msg = JsonHelper::convertStringToQJson(responseText).value("msg").toString();
    if (msg.toLower() != QLatin1String("success")) {
        logInfo(kAddOnLog, "%1: msg:%2", kName, msg);
        return fail();
    }
    emit sigNotifyRenameResult(deviceId, true);
    return true;
}

void KWorkAreaLabelSync::restoreDeviceName(const QString& deviceId, const QString& oldName)
{
    const auto device = m_devices.find(deviceId);
    if (device != m_devices.end())
        device->deviceName = oldName;
}
