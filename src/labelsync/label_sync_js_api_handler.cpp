#include "labelsync/label_sync_js_api_handler.h"

#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "labelsync/label_sync_internal.h"
#include "labelsync/offline_device_dialog.h"
#include "labelsync/work_area_label_sync.h"
#include "platform/offline_mark.h"
#include "softbus/business/cloud_call.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"

#include "frame/main_window.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "uikit/core_application.h"
#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_js_context.h"
#include "uikit/zaduvor.h"

#include <QDir>
#include <QJsonDocument>
#include <QPointer>

namespace {

constexpr auto kCallStatus = "callStatus";
constexpr auto kOk = "ok";
constexpr auto kResult = "result";
constexpr auto kPluginGroup = "kvelkaworkarea";
/// The host feature that hides the device page.
constexpr quint64 kLabelSyncPageHidden = 0x40000;
constexpr int kDefaultLabelTimeout = 3000;
/// The shell holds it while the suite is offline; the add-on only looks.
constexpr auto kOfflineLock = "run/qor-offline.lock";

QVariant pluginSetting(const char* key, const QVariant& defaultValue)
{
    plx::KPluginsSettings settings;
    settings.beginGroup(kPluginGroup);
    return settings.value(key, defaultValue);
}

bool isLabelSyncPageEnabled()
{
    static const bool enabled = pluginSetting("label_sync_page", true).toBool();
    return enabled;
}

int labelTimeout()
{
    static const int timeout = pluginSetting("obtain_label_timeout", kDefaultLabelTimeout).toInt();
    return timeout;
}

QString argument(const KxWebViewJSContext& context, const char* key)
{
    return context.getMap(KxWebViewJSContext::kParamsKey).value(key).toString();
}

/// The answer of a page call: the compact text of `answer`, under "result".
void answer(KxWebViewJSContext& context, const QJsonObject& answer)
{
    context.result()[kResult] = QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

void answerOk(KxWebViewJSContext& context)
{
    answer(context, {{kCallStatus, kOk}});
}

void logLine(const QString& format, const char* name)
{
    logInfo(kAddOnLog, format, name);
}

KWorkAreaLabelSync& engine()
{
    return *KWorkAreaLabelSync::instance();
}

/// The device, file id and uuid of the soft-bus center's latest activated tag; empty texts when it has none.
void writeLatestTag(Json::Value& out)
{
    LastestActivateTagInfo latest;
    const bool found = SoftbusCenterManager::instance()->getLastestActivateTagInfo(latest);
    out["deviceId"] = found ? latest.deviceId.toStdString() : std::string();
    out["fileId"] = found ? latest.tag.fid.toStdString() : std::string();
    out["uuid"] = found ? latest.tag.uuid.toStdString() : std::string();
}

} // namespace

KLabelSyncJSApiHandler::KLabelSyncJSApiHandler(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : KxWebViewJSApiHandler(parent, jsObject)
{
    connect(&engine(), &KWorkAreaLabelSync::sigNotifyRenameResult, this, &KLabelSyncJSApiHandler::onNotifyRenameResult);
    connect(&engine(), &KWorkAreaLabelSync::sigNotifyCloudStorageData, this,
            &KLabelSyncJSApiHandler::onNotifyJsRefreshCloudStorageData);
    connect(SoftbusCenterManager::instance(), &SoftbusCenterManager::sigActivateSyncFileTagChange, this,
            &KLabelSyncJSApiHandler::onNotifyActivateTagInfoChange);
}

KLabelSyncJSApiHandler::~KLabelSyncJSApiHandler() = default;

void KLabelSyncJSApiHandler::getSoftbussDeviceAndTags(KxWebViewJSContext& context)
{
    logLine("%1: success", "KLabelSyncJSApiHandler::getSoftbussDeviceAndTags");
    engine().getSoftBussDeviceList();
    answerOk(context);
}

void KLabelSyncJSApiHandler::getSoftbussDeviceAndTagsData(KxWebViewJSContext& context)
{
    logLine("%1: success", "KLabelSyncJSApiHandler::getSoftbussDeviceAndTagsData");
    context.result()[kResult] = engine().getDeviceAndTagsJson(1).toStdString();
}

void KLabelSyncJSApiHandler::network(KxWebViewJSContext& context)
{
    const bool offline = isLockFileHeld(QDir(plx::dirs::dedivoHome()).filePath(kOfflineLock));
    const int isOnline = offline ? 0 : 1;
    answer(context, {{kCallStatus, kOk}, {"isOnline", isOnline}});
    logInfo(kAddOnLog, "%1: success isOnline:%2", "KLabelSyncJSApiHandler::network", isOnline);
}

void KLabelSyncJSApiHandler::isShowLabelsyncPage(KxWebViewJSContext& context)
{
    const bool show =
        isLabelSyncPageEnabled() && LabelSync::isFileLabelSyncEnabled() && !zaduvor::isSupported(kLabelSyncPageHidden);
    answer(context, {{kCallStatus, kOk}, {"isShow", show ? 1 : 0}});
    logInfo(kAddOnLog, "%1: isShow:%2", "KLabelSyncJSApiHandler::isShowLabelsyncPage", show);
}

void KLabelSyncJSApiHandler::getStorageSize(KxWebViewJSContext& context)
{
    logLine("%1: success", "KLabelSyncJSApiHandler::getStorageSize");
    answer(context, engine().getCloudStorage());
}

void KLabelSyncJSApiHandler::getCloudStorage(KxWebViewJSContext& context)
{
    logLine("%1: success", "KLabelSyncJSApiHandler::getCloudStorage");
    context.result()[kResult] = engine().getCloudStorageJson().toStdString();
}

void KLabelSyncJSApiHandler::openSoftbussDeviceTag(KxWebViewJSContext& context)
{
    constexpr auto kName = "KLabelSyncJSApiHandler::openSoftbussDeviceTag";
    const QString deviceId = argument(context, "deviceId");
    logInfo(kAddOnLog, "%1: deviceId:%2 uuid:%3 fileid:%4 ftype:%5 name:%6", kName, deviceId, argument(context, "uuid"),
            argument(context, "fileid"), argument(context, "ftype"), argument(context, "name"));
    emit queryClose();
    KLabelSyncDevice device;
    if (engine().getDevice(deviceId, &device))
        engine().openSoftbussDeviceTag(device, argument(context, "uuid"), argument(context, "fileid"),
                                       argument(context, "ftype"), argument(context, "name"), {});
    else
        logInfo(kAddOnLog, "%1: notFind device:%2", kName, deviceId);
    answerOk(context);
}

void KLabelSyncJSApiHandler::renameSoftbussDevice(KxWebViewJSContext& context)
{
    const QString deviceId = argument(context, "deviceId");
    const QString deviceName = argument(context, "deviceName");
    logInfo(kAddOnLog, "%1: deviceId:%2 deviceName:%3", "KLabelSyncJSApiHandler::renameSoftbussDevice", deviceId,
            deviceName);
    engine().renameSoftbussDevice(deviceId, deviceName);
    answerOk(context);
}

void KLabelSyncJSApiHandler::addMobileDevice(KxWebViewJSContext& context)
{
    constexpr auto kName = "KLabelSyncJSApiHandler::addMobileDevice";
    logLine("%1: success", kName);
    answerOk(context);
    emit queryClose();
    const QString requestId = SoftBus::Business::callCloudService(
        "showAddMobileDeviceDlg", {{"taskbarIcon", "0"}, {"closeInFocusOut", "1"}, {"staysOnTop", "1"}}, nullptr, {});
    if (requestId.isEmpty())
        logLine("%1: velkaApp or cloudsvr is null", kName);
}

void KLabelSyncJSApiHandler::queryObtainLabelTimeout(KxWebViewJSContext& context)
{
    constexpr auto kName = "KLabelSyncJSApiHandler::queryObtainLabelTimeout";
    logLine("%1: success", kName);
    answer(context, {{kCallStatus, kOk}, {"timeout", labelTimeout()}});
    logInfo(kAddOnLog, "%1: timeout:%2", kName, labelTimeout());
}

void KLabelSyncJSApiHandler::getLastestActivateTagInfo(KxWebViewJSContext& context)
{
    context.result()[kCallStatus] = "success";
    writeLatestTag(context.result());
}

void KLabelSyncJSApiHandler::offlineDevice(KxWebViewJSContext& context)
{
    constexpr auto kName = "KLabelSyncJSApiHandler::offlineDevice";
    const QString appId = argument(context, "appId");
    const QString userId = argument(context, "userId");
    const QString deviceId = argument(context, "deviceId");
    logInfo(kAddOnLog, "%1: appId:%2 userId:%3 deviceId:%4", kName, appId, userId, deviceId);
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (!area)
        return;

    // The dialog's window may close under the nested event loop, and this handler's page with it: both are guarded,
    // and a dialog that vanished counts as a cancel.
    QPointer<KLabelSyncJSApiHandler> self(this);
    QPointer<KOfflineDeviceDlg> dialog = new KOfflineDeviceDlg(area->getMainWindow());
    const int choice = dialog->exec();
    const bool confirmed = dialog && choice == QDialog::Accepted;
    delete dialog.data();
    if (!self)
        return;
    if (confirmed) {
        const QString requestId = SoftBus::Business::callCloudService("forceOfflineSoftBussDevice",
                                                                      {{"app_id", qStringToStdString(appId)},
                                                                       {"device_id", qStringToStdString(deviceId)},
                                                                       {"user_id", qStringToStdString(userId)}},
                                                                      this, "onOfflineSoftBussDeviceCallBack");
        if (requestId.isEmpty())
            logLine("%1: velkaApp is null", kName);
        else
            m_offlineRequests.insert(requestId, deviceId);
    }
    answer(context, {{kCallStatus, kOk}, {kResult, confirmed ? kOk : "cancel"}});
}

bool KLabelSyncJSApiHandler::onOfflineSoftBussDeviceCallBack(bool ok, const QString& requestId,
                                                             const LumoIpcResult& result)
{
    constexpr auto kName = "KLabelSyncJSApiHandler::onOfflineSoftBussDeviceCallBack";
    if (!ok || result.state != 0) {
        logWarning(kAddOnLog, "%1: bOk:%2 result.state:%3", kName, ok, result.state);
        return false;
    }
    logLine("%1: success", kName);
    const auto pending = m_offlineRequests.find(requestId);
    if (pending == m_offlineRequests.end()) {
        logWarning(kAddOnLog, "onOfflineSoftBussDeviceCallBack, no found request");
        return false;
    }
    const QString deviceId = pending.value();
    m_offlineRequests.erase(pending);
    if (!deviceId.isEmpty())
        return logoutRemoteDevice(deviceId);
    logWarning(kAddOnLog, "%1: bOk = %2, result.state = %3, deviceId = %4", kName, ok, result.state, deviceId);
    return false;
}

bool KLabelSyncJSApiHandler::logoutRemoteDevice(const QString& deviceId)
{
    const KCoreApplication* application = KCoreApplication::instance();
    const bool noProxy = !application || !application->cloudSvrProxy();
    if (deviceId.isEmpty() || noProxy) {
        logWarning(kAddOnLog,
                   "logoutRemoteDevice : deviceId = %1 ,velkaApp is null : %2, velkaApp->cloudSvrProxy() is null : %3",
                   deviceId, !application, noProxy);
        return false;
    }
    SoftBus::Business::callCloudService("logoutRemoteDevice",
                                        {{"device_id", qStringToStdString(deviceId)}, {"src", "softBuss"}}, this,
                                        "onLogoutRemoteDeviceCallBack");
    return true;
}

void KLabelSyncJSApiHandler::onLogoutRemoteDeviceCallBack(bool ok, const QString&, const LumoIpcResult& result)
{
    logInfo(kAddOnLog, "onLogoutRemoteDeviceCallBack, bOk:%1 result.state:%2", ok, result.state);
}

bool KLabelSyncJSApiHandler::pushEvent(const QString& name, const QString& json)
{
    KxWebViewAsynJSObject* page = jsObject();
    KxJSApiEventHandler* events = page ? page->eventHandler() : nullptr;
    if (!events)
        return false;
    events->broadcastEvent(name, json);
    return true;
}

void KLabelSyncJSApiHandler::onNotifyRenameResult(const QString& deviceId, bool success)
{
    const QString json = JsonHelper::convertQJsonToString(QJsonObject{{"deviceId", deviceId}, {kResult, success}});
    if (!pushEvent("softbus.event.notifyDeviceRenameResult", json))
        logWarning(kAddOnLog, "%1, filed!", "KLabelSyncJSApiHandler::onNotifyRenameResult");
}

void KLabelSyncJSApiHandler::onNotifyJsRefreshCloudStorageData(const QString& json)
{
    if (!pushEvent("softbus.event.updateStorageSize", json))
        logWarning(kAddOnLog, "%1, filed!", "KLabelSyncJSApiHandler::onNotifyJsRefreshCloudStorageData");
}

void KLabelSyncJSApiHandler::onNotifyActivateTagInfoChange(const QString&)
{
    KxWebViewAsynJSObject* page = jsObject();
    if (!page || !page->eventHandler())
        return;
    Json::Value tag;
    writeLatestTag(tag);
    pushEvent("softbus.event.notifyActivateTagInfoChange", JsonHelper::jsonSerialize(tag));
}
