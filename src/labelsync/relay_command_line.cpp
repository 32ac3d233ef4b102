#include "labelsync/work_area_label_sync.h"

#include "softbus/business/cloud_call.h"
#include "uikit/core_application.h"
#include "uikit/json_helper.h"
#include "workarea/log.h"

#include <QJsonArray>

void KWorkAreaLabelSync::relaySoftbussDeviceTag(const KLabelSyncTag& request)
{
    if (m_devices.contains(request.deviceId)) {
        openSoftbussDeviceTag(m_devices.value(request.deviceId), request.uuid, request.fileId, request.ftype,
                              request.name, request.source);
        return;
    }
    const QString requestId = SoftBus::Business::callCloudService(
        "getSoftBussDeviceList", {{"status", "0"}, {"ability", "1"}, {"app_id", "qor-dedivo"}}, this,
        QStringLiteral("onGetSoftBussDeviceListFromRelayTag"));
    if (!requestId.isEmpty())
        m_relayTagRequests.insert(requestId, request);
}

void KWorkAreaLabelSync::onGetSoftBussDeviceListFromRelayTag(bool ok, const QString& requestId,
                                                             const LumoIpcResult& result)
{
    constexpr auto kName = "KWorkAreaLabelSync::onGetSoftBussDeviceListFromRelayTag";
    if (!m_relayTagRequests.contains(requestId)) {
        logInfo(kAddOnLog, "%1: relayTagRequest no found", kName);
        return;
    }
    const KLabelSyncTag request = m_relayTagRequests.take(requestId);
    if (!ok || result.state != 0) {
        logInfo(kAddOnLog, "%1: bOk:%2 result.state:%3", kName, ok, result.state);
        return;
    }
    const KCoreApplication* application = KCoreApplication::instance();
    if (!application || !application->cloudSvrProxy()) {
        logInfo(kAddOnLog, "%1: velkaApp is empty", kName);
        return;
    }
    const auto response = result.resultMap.find("response");
    const QJsonObject reply = JsonHelper::convertStringToQJson(
        response == result.resultMap.end() ? QString() : QString::fromStdString(response->second));
    if (reply.value(QStringLiteral("msg")).toString() != QLatin1String("success")) {
        logInfo(kAddOnLog, "%1: response result %2", kName, reply.value(QStringLiteral("msg")).toString());
        return;
    }
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    if (data.isEmpty()) {
        logInfo(kAddOnLog, "%1: data is empty", kName);
        return;
    }
    const QMap<QString, KLabelSyncDevice> devices = parseDevices(data.value(QStringLiteral("devices")).toArray());
    if (devices.isEmpty()) {
        logInfo(kAddOnLog, "%1: deviceList is empty", kName);
        return;
    }
    if (!devices.contains(request.deviceId)) {
        logInfo(kAddOnLog, "%1: deviceList no found deviceId:%2", kName, request.deviceId);
        return;
    }
    openSoftbussDeviceTag(devices.value(request.deviceId), request.uuid, request.fileId, request.ftype, request.name,
                          request.source);
}
