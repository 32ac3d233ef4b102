#include "labelsync/work_area_label_sync.h"

#include "labelsync/document_label_sync.h"
#include "labelsync/label_sync_internal.h"
#include "manager/work_area_manager.h"
#include "softbus/business/communicator_proxy.h"
#include "softbus/protocol/page_codec.h"
#include "softbus/protocol/wire_codec.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "uikit/dc_info.h"
#include "uikit/json_helper.h"

#include <QJsonArray>

namespace {

using SoftBus::Business::KCommunicatorProxy;
namespace Protocol = SoftBus::Protocol;

constexpr auto kDeviceStatusKey = "fileLabelDeviceStatus";
constexpr auto kMessageKey = "fileLabelMessageNotice";
constexpr auto kSendMyDeviceKey = "broadcastFromSendMyDeviceMsg";

constexpr int kOnline = 1;
constexpr int kOffline = 2;
constexpr int kGone = 3;

enum DataType { WholeList = 1, StatusChanged = 2 };

KLumoEventObject* cloudEvents()
{
    const KCoreApplication* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    return proxy ? proxy->lumoEventObject() : nullptr;
}

bool isSuccessReply(const QJsonObject& reply)
{
    return reply.value("msg").toString().toLower() == QLatin1String("success")
           && !reply.value("data").toObject().isEmpty();
}

/// A device-bus reply, run on the engine's thread while the engine lives; a failed request is only logged.
template<typename Reply>
KCommunicatorProxy::ReplyCallback<Reply> onEngineThread(KWorkAreaLabelSync* engine, const char* failureLine,
                                                        std::function<void(const Reply&)> handler)
{
    QPointer<KWorkAreaLabelSync> guard(engine);
    return [guard, failureLine, handler = std::move(handler)](int code, const Reply& reply) {
        postToGuiThread(guard, [code, reply, failureLine, handler] {
            if (code != 0) {
                logInfo(kAddOnLog, failureLine, code);
                return;
            }
            handler(reply);
        });
    };
}

} // namespace

KWorkAreaLabelSync::KWorkAreaLabelSync() = default;

const QString& KWorkAreaLabelSync::localHardwareId()
{
    if (m_localHardwareId.isEmpty())
        m_localHardwareId = KDcInfoCDetail::getHdid3();
    return m_localHardwareId;
}

KWorkAreaLabelSync* KWorkAreaLabelSync::instance()
{
    static KWorkAreaLabelSync engine;
    return &engine;
}

bool KWorkAreaLabelSync::init()
{
    if (KLumoEventObject* events = cloudEvents())
        connect(events, &KLumoEventObject::signal_broadcast, this, &KWorkAreaLabelSync::onNotifyBroadcast,
                Qt::UniqueConnection);
    connectPanelBadge();
    connect(KDocumentLabelSync::instance(), &KDocumentLabelSync::sigFileLabelRelayResultNotice, this,
            &KWorkAreaLabelSync::onFileLabelRelayResultNotice, Qt::UniqueConnection);
    return true;
}

bool KWorkAreaLabelSync::uninit()
{
    if (KLumoEventObject* events = cloudEvents())
        disconnect(events, &KLumoEventObject::signal_broadcast, this, &KWorkAreaLabelSync::onNotifyBroadcast);
    return true;
}

bool KWorkAreaLabelSync::onNotifyBroadcast(const QString& text)
{
    return LabelSync::forEachBroadcastItem(text, [this](const QString& key, const QString& value) {
        if (key.compare(QLatin1String(kDeviceStatusKey), Qt::CaseInsensitive) == 0)
            onFileLabelDeviceStatus(value);
        else if (key.compare(QLatin1String(kMessageKey), Qt::CaseInsensitive) == 0)
            onFileLabelMessageNotice(value);
        else if (key.compare(QLatin1String(kSendMyDeviceKey), Qt::CaseInsensitive) == 0)
            onFromSendMyDeviceMsg(value);
    });
}

bool KWorkAreaLabelSync::getSoftBussDeviceList()
{
    logInfo(kAddOnLog, "%1: start", "KWorkAreaLabelSync::getSoftBussDeviceList");
    using Reply = Protocol::DeviceResponse<Protocol::DeviceInfoList>;
    KCommunicatorProxy::instance()->getDeviceInfoList(
        0, onEngineThread<Reply>(this, "getSoftBussDeviceList: errorCode: %1", [this](const Reply& reply) {
            getSoftBussDeviceListCallBack(Protocol::deviceListResponseToJson(reply));
        }));
    return true;
}

bool KWorkAreaLabelSync::getSoftBussDeviceListCallBack(const QString& replyText)
{
    const QJsonObject reply = JsonHelper::convertStringToQJson(replyText);
    QMap<QString, KLabelSyncDevice> devices;
    if (isSuccessReply(reply))
        devices = parseDevices(reply.value("data").toObject().value("devices").toArray());
    for (KLabelSyncDevice& device : devices)
        device.isLocal = device.deviceId.compare(localHardwareId(), Qt::CaseInsensitive) == 0;
    m_devices = devices;
    logInfo(kAddOnLog, "%1: deviceSize:%2", "KWorkAreaLabelSync::getSoftBussDeviceListCallBack", m_devices.size());
    notifyDevicesChanged(WholeList);
    return true;
}

bool KWorkAreaLabelSync::onFileLabelDeviceStatus(const QString& text)
{
    constexpr auto kName = "KWorkAreaLabelSync::onFileLabelDeviceStatus";
    if (!isCrossTerminalPanelCreated()) {
        logInfo(kAddOnLog, "%1 crossTerminal unused", kName);
        return false;
    }
    logInfo(kAddOnLog, "%1:%2", kName, text);
    const QJsonValue devices = parseJsonText(text, kName).value("devices");
    if (!devices.isArray()) {
        logInfo(kAddOnLog, "%1: read json error", kName);
        return false;
    }
    using Reply = Protocol::DeviceResponse<Protocol::DeviceInfo>;
    for (const QJsonValue element : devices.toArray()) {
        Protocol::DeviceStatus status;
        // An entry that reads only in part is still asked about.
        Protocol::readDeviceStatus(element.toObject(), status);
        const Protocol::Identify device{status.identify_info.app_id, status.identify_info.user_id,
                                        status.identify_info.device_id};
        KCommunicatorProxy::instance()->getDeviceInfo(
            device, onEngineThread<Reply>(this, "onFileLabelDeviceStatus: errorCode: %1", [this](const Reply& reply) {
                getSoftBussDeviceInfoCallBack(Protocol::deviceResponseToJson(reply));
            }));
    }
    return true;
}

bool KWorkAreaLabelSync::getSoftBussDeviceInfoCallBack(const QString& replyText)
{
    const QJsonObject reply = JsonHelper::convertStringToQJson(replyText);
    if (isSuccessReply(reply)) {
        KLabelSyncDevice device;
        parseDevice(reply.value("data").toObject(), &device);
        // This PC stays local when it reports a change of its own.
        device.isLocal = device.deviceId.compare(localHardwareId(), Qt::CaseInsensitive) == 0;
        if (device.status == kGone) {
            const bool removed = m_devices.remove(device.deviceId) > 0;
            notifyDevicesChanged(StatusChanged);
            if (removed)
                notifyTagsChanged(StatusChanged);
        } else {
            m_devices.insert(device.deviceId, device);
            if (device.status == kOnline) {
                getSoftbussDeviceTags(device.deviceId);
                notifyDevicesChanged(StatusChanged);
            } else if (device.status == kOffline) {
                m_devices[device.deviceId].tags.clear();
                notifyDevicesChanged(StatusChanged);
                notifyTagsChanged(StatusChanged);
            } else {
                notifyDevicesChanged(StatusChanged);
            }
        }
    }
    logInfo(kAddOnLog, "%1: deviceSize:%2", "KWorkAreaLabelSync::getSoftBussDeviceInfoCallBack", m_devices.size());
    return true;
}

bool KWorkAreaLabelSync::getDevice(const QString& deviceId, KLabelSyncDevice* out) const
{
    const auto found = m_devices.constFind(deviceId);
    if (!out || found == m_devices.constEnd())
        return false;
    *out = *found;
    return true;
}

QMap<QString, KLabelSyncDevice> KWorkAreaLabelSync::getDevices() const
{
    return m_devices;
}

void KWorkAreaLabelSync::clearDevices()
{
    m_devices.clear();
    // The badge starts from nothing with the next user's devices, so a first push of theirs is announced.
    m_tagCount = 0;
}

void KWorkAreaLabelSync::clearCloudStorage()
{
    m_usedSize.clear();
    m_totalSize.clear();
}

QString KWorkAreaLabelSync::getCloudStorageJson() const
{
    return JsonHelper::convertQJsonToString(QJsonObject{{"usedSize", m_usedSize}, {"totalSize", m_totalSize}});
}

void KWorkAreaLabelSync::notifyDevicesChanged(int dataType)
{
    if (isCrossTerminalAvailable()) {
        if (isCrossTerminalPanelVisible())
            refreshPanelDevices(getDeviceAndTagsJson(dataType));
        return;
    }
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (manager && manager->isWorkAreaPopupVisible())
        manager->refreshDeviceTags(getDeviceAndTagsJson(dataType));
}
