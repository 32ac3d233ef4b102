#include "labelsync/work_area_label_sync.h"

#include "bubbles/relay_bubble_mgr.h"
#include "manager/work_area_manager.h"
#include "softbus/business/cloud_call.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "uikit/core_application.h"

#include <QJsonDocument>

namespace {

constexpr auto kAppIdOfThisSuite = "qor-dedivo";
constexpr auto kGetLabels = "get_labels";
constexpr auto kStopSyncLabel = "stop_sync_label";
constexpr auto kPushLabels = "push_labels";
constexpr auto kGetFileStatus = "get_file_status";

enum DataType { TagsReplaced = 3 };

QString commandBody(const char* cmd)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"cmd", cmd}}).toJson(QJsonDocument::Compact));
}

bool isPopupVisible()
{
    const KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    return manager && manager->isWorkAreaPopupVisible();
}

/// The UTF-8 of a text up to its first zero character.
std::string textUpToZero(const QString& text)
{
    return text.toUtf8().constData();
}

bool logReply(const char* name, bool ok, const qor::lumo::LumoIpcResult& result)
{
    if (ok && result.state == 0) {
        logInfo(kAddOnLog, "%1: success", name);
        return true;
    }
    logInfo(kAddOnLog, "%1: bOk:%2 result.state:%3", name, ok, result.state);
    return false;
}

} // namespace

bool KWorkAreaLabelSync::sendFileLabelOnlineMsg(const QString& appId, const QString& userId, const QString& deviceId,
                                                const QString& data, QObject* receiver, const QString& replySlot,
                                                bool checkOnlineDeviceCount)
{
    const KCoreApplication* application = KCoreApplication::instance();
    if (!application || !application->cloudSvrProxy()) {
        logInfo(kAddOnLog, "%1: velkaApp is null", "KWorkAreaLabelSync::sendFileLabelOnlineMsg");
        return false;
    }
    SoftBus::Business::callCloudService("sendFileLabelOnlineMsg",
                                        {{"app_id", textUpToZero(appId)},
                                         {"user_id", textUpToZero(userId)},
                                         {"device_id", qStringToStdString(deviceId)},
                                         {"data", textUpToZero(data)},
                                         {"check_online_device_count", checkOnlineDeviceCount ? "true" : "false"}},
                                        receiver, replySlot);
    return true;
}

void KWorkAreaLabelSync::sendPanelOpenStatus()
{
    logInfo(kAddOnLog, "%1: success", "KWorkAreaLabelSync::sendPanelOpenStatus");
    sendFileLabelOnlineMsg(kAppIdOfThisSuite, KVelkaWorkAreaHelper::getLoginUserId(), {}, commandBody(kGetLabels), this,
                           "onGetSoftbussDeviceTagsCallBack", /*checkOnlineDeviceCount=*/true);
}

void KWorkAreaLabelSync::sendPanelCloseStatus()
{
    logInfo(kAddOnLog, "%1: success", "KWorkAreaLabelSync::sendPanelCloseStatus");
    sendFileLabelOnlineMsg(kAppIdOfThisSuite, KVelkaWorkAreaHelper::getLoginUserId(), {}, commandBody(kStopSyncLabel),
                           this, "onUpdateWorkAreaStatusCallBack",
                           /*checkOnlineDeviceCount=*/true);
}

bool KWorkAreaLabelSync::getSoftbussDeviceTags(const QString& deviceId)
{
    constexpr auto kName = "KWorkAreaLabelSync::getSoftbussDeviceTags";
    if (!isCrossTerminalPanelVisible() && !isPopupVisible()) {
        logInfo(kAddOnLog, "%1: kvelkaworkarea visible false", kName);
        return false;
    }
    logInfo(kAddOnLog, "%1: get_labels send", kName);
    return sendFileLabelOnlineMsg(kAppIdOfThisSuite, KVelkaWorkAreaHelper::getLoginUserId(), deviceId,
                                  commandBody(kGetLabels), this, "onGetSoftbussDeviceTagsCallBack",
                                  /*checkOnlineDeviceCount=*/true);
}

bool KWorkAreaLabelSync::onGetSoftbussDeviceTagsCallBack(bool ok, const QString&, const LumoIpcResult& result)
{
    return logReply("KWorkAreaLabelSync::onGetSoftbussDeviceTagsCallBack", ok, result);
}

bool KWorkAreaLabelSync::onUpdateWorkAreaStatusCallBack(bool ok, const QString&, const LumoIpcResult& result)
{
    return logReply("KWorkAreaLabelSync::onUpdateWorkAreaStatusCallBack", ok, result);
}

bool KWorkAreaLabelSync::onFileLabelMessageNotice(const QString& text)
{
    constexpr auto kName = "KWorkAreaLabelSync::onFileLabelMessageNotice";
    logInfo(kAddOnLog, "%1:%2", kName, text);
    KFileLabelMessage message;
    if (!readFileLabelMessage(message, parseJsonText(text, kName))) {
        logInfo(kAddOnLog, "%1: read json error", kName);
        return false;
    }
    if (message.cmd.compare(QLatin1String(kPushLabels), Qt::CaseInsensitive) == 0)
        pushSoftbussDeviceTags(message);
    else if (message.cmd.compare(QLatin1String(kGetFileStatus), Qt::CaseInsensitive) == 0)
        KVelkaRelayBubbleMgr::instance()->cacheQueryFileStatus(message);
    return true;
}

bool KWorkAreaLabelSync::pushSoftbussDeviceTags(const KFileLabelMessage& message)
{
    constexpr auto kName = "KWorkAreaLabelSync::pushSoftbussDeviceTags";
    const auto device = m_devices.find(message.device_id);
    if (device == m_devices.end()) {
        logInfo(kAddOnLog, "%1: notFind device :%2", kName, message.device_id);
        return false;
    }
    const QString body = QString::fromUtf8(QByteArray::fromBase64(message.data.toUtf8()));
    KPushLabelsMessage push;
    if (!readPushLabels(push, parseJsonText(body, kName))) {
        logInfo(kAddOnLog, "%1: read json error", kName);
        return false;
    }
    QList<KLabelSyncTag> tags;
    for (const KFileLabel& label : push.data) {
        KLabelSyncTag tag;
        tag.tagId = KVelkaWorkAreaHelper::newResidualId();
        convertFileFormat(label.format, &tag.type, &tag.suffix);
        tag.name = label.name;
        tag.uuid = label.uuid;
        tag.fileId = label.fileId;
        tag.ftype = QString::number(label.type, 'g', 6);
        tags.append(tag);
    }
    device->tags = tags;
    notifyTagsChanged(TagsReplaced);
    return true;
}

void KWorkAreaLabelSync::notifyTagsChanged(int dataType)
{
    if (!isCrossTerminalAvailable()) {
        if (KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
            manager && manager->isWorkAreaPopupVisible())
            manager->refreshDeviceTags(getDeviceAndTagsJson(dataType));
        return;
    }
    const bool panelVisible = isCrossTerminalPanelVisible();
    if (panelVisible)
        refreshPanelTags(getDeviceAndTagsJson(dataType));
    int total = 0;
    for (const KLabelSyncDevice& device : std::as_const(m_devices))
        total += device.tags.size();
    if (total == m_tagCount)
        return;
    m_tagCount = total;
    emit sigTotalTagsCountChanged(total);
    if (panelVisible)
        KVelkaWorkAreaHelper::postGeneralEvent("soven_sync_label_show", {{"label", QString::number(total)}});
}

int KWorkAreaLabelSync::getFileTagCount(const QString& fileId) const
{
    int count = 0;
    for (const KLabelSyncDevice& device : m_devices) {
        for (const KLabelSyncTag& tag : device.tags)
            count += tag.fileId.compare(fileId, Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    return count;
}
