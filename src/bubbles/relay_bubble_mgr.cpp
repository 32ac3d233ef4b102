#include "bubbles/relay_bubble_mgr.h"

#include "bubbles/relay_bubble.h"
#include "bubbles/relay_hint_widget.h"
#include "bubbles/remote_data_mgr.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "labelsync/file_label.h"
#include "labelsync/label_message.h"
#include "labelsync/work_area_label_sync.h"
#include "manager/work_area_manager.h"
#include "softbus/business/communicator_proxy.h"
#include "softbus/protocol/wire_codec.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr auto kCloseFileRespond = "close_file_respond";
constexpr auto kUploadFileSuccess = "upload_file_success";

bool newerFirst(const RelayFileInfo& first, const RelayFileInfo& second)
{
    return first.time > second.time;
}

/// The records of `groups` that belong to the window; groups stay, also when they end up empty.
void removeWindowRecords(QMap<QString, RelayDeviceInfo>& groups, const QString& windowUuid)
{
    for (RelayDeviceInfo& group : groups)
        group.files.erase(std::remove_if(group.files.begin(), group.files.end(),
                                         [&](const RelayFileInfo& file) { return file.windowUuid == windowUuid; }),
                          group.files.end());
}

/// The record of the same document, by its label uuid, or null.
RelayFileInfo* findByUuid(RelayDeviceInfo& group, const QString& uuid)
{
    for (RelayFileInfo& file : group.files) {
        if (file.tag.uuid == uuid)
            return &file;
    }
    return nullptr;
}

/// The document payload of a relay result: its label, and for a relay answer whether it went through.
bool readResultPayload(const QString& cmd, const QJsonObject& payload, KFileLabel& label, QString* failure)
{
    QString payloadCmd;
    if (!parseNoticeCmd(payloadCmd, payload) || !payload.value("data").isObject())
        return false;
    const QJsonObject data = payload.value("data").toObject();
    if (!readFileLabel(label, data))
        return false;
    if (cmd == QLatin1String(kUploadFileSuccess))
        return data.value("fname").isString();
    if (!data.value("result").isDouble())
        return false;
    const double result = data.value("result").toDouble();
    if (result != 1)
        *failure = QStringLiteral("cmd: %1, result: %2").arg(payloadCmd, QString::number(result));
    return true;
}

} // namespace

KVelkaRelayBubbleMgr* KVelkaRelayBubbleMgr::instance()
{
    static KVelkaRelayBubbleMgr* manager = new KVelkaRelayBubbleMgr(QCoreApplication::instance());
    return manager;
}

KVelkaRelayBubbleMgr::KVelkaRelayBubbleMgr(QObject* parent)
    : QObject(parent)
{
}

KVelkaRelayBubbleMgr::~KVelkaRelayBubbleMgr() = default;

void KVelkaRelayBubbleMgr::cacheQueryFileStatus(const KFileLabelMessage& message)
{
    if (KCrossTerminalUtil::isVireoDevice()) {
        logInfo("%1 : vireo device", "KVelkaRelayBubbleMgr::cacheQueryFileStatus");
        return;
    }
    if (!KCrossTerminalRemoteDataMgr::instance()->isRelayBubbleVisible()) {
        logInfo("%1: relaybubble disabled", "KVelkaRelayBubbleMgr::cacheQueryFileStatus");
        return;
    }
    const QJsonObject notice =
        KCrossTerminalUtil::parseJsonObject(message.data, "KVelkaRelayBubbleMgr::cacheQueryFileStatus");
    QString cmd;
    KFileLabel label;
    if (!parseNoticeCmd(cmd, notice) || !notice.value("data").isObject()
        || !readFileLabel(label, notice.value("data").toObject())) {
        logError("%1: invalid notice json %2", "KVelkaRelayBubbleMgr::cacheQueryFileStatus", message.data);
        return;
    }
    logInfo("%1: fileType %2", "KVelkaRelayBubbleMgr::cacheQueryFileStatus", label.type);
    fileStatusHandle(message.device_id, label);
    if (KWorkAreaLabelSync::instance()->getDevices().isEmpty() && m_softBusDevices.isEmpty())
        queryDeviceList();
}

void KVelkaRelayBubbleMgr::queryDeviceList()
{
    const QPointer<KVelkaRelayBubbleMgr> guard(this);
    using Reply = SoftBus::Protocol::DeviceResponse<SoftBus::Protocol::DeviceInfoList>;
    SoftBus::Business::KCommunicatorProxy::instance()->getDeviceInfoList(0, [guard](int code, const Reply& reply) {
        // A device-bus thread: the answer goes to the manager's thread, unless the manager is gone.
        const QString json = code == 0 ? SoftBus::Protocol::deviceListResponseToJson(reply) : QString();
        postToGuiThread(guard, [guard, code, json] {
            if (code != 0) {
                logInfo("querySoftBussDeviceList: errorCode: %1", code);
                return;
            }
            guard->onDeviceListReply(json);
        });
    });
}

void KVelkaRelayBubbleMgr::onDeviceListReply(const QString& json)
{
    m_softBusDevices.clear();
    const QJsonObject reply = QJsonDocument::fromJson(json.toUtf8()).object();
    if (reply.value("msg").toString().toLower() != QLatin1String("success"))
        return;
    const QJsonObject data = reply.value("data").toObject();
    if (data.isEmpty())
        return;
    for (const QJsonValue value : data.value("devices").toArray()) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty())
            continue;
        KLabelSyncDevice device;
        KCrossTerminalUtil::parseSoftBusDeviceInfo(object, &device);
        m_softBusDevices.insert(device.deviceId, device);
    }
}

void KVelkaRelayBubbleMgr::fileStatusHandle(const QString& deviceId, const KFileLabel& label)
{
    KVelkaSubPage* subPage = KCrossTerminalUtil::findSubPageByUuid(label.uuid);
    if (!subPage) {
        logError("%1: qorSubPage be empty", "KVelkaRelayBubbleMgr::fileStatusHandle");
        return;
    }
    QString name = subPage->windowTitle().section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const QString appType = KCrossTerminalUtil::pageTypeName(subPage->widgetType());
    QString webSuffix;
    if (appType == QLatin1String("web")) {
        webSuffix = subPage->property("webSuffix").toString();
        if (const QString webName = subPage->property("webFileName").toString(); !webName.isEmpty())
            name = webName;
    }
    QString widgetType;
    QString suffix;
    KCrossTerminalUtil::appTypeToWidgetType(appType, widgetType, suffix);

    RelayFileInfo info;
    info.windowUuid = KCrossTerminalUtil::getMainWindowUuid(subPage);
    info.tag.suffix = webSuffix.isEmpty() ? suffix : webSuffix;
    info.tag.name = name;
    info.tag.uuid = label.uuid;
    info.tag.fileId = label.fileId;

    auto group = m_queryStatusDeviceInfo.find(deviceId);
    if (group == m_queryStatusDeviceInfo.end()) {
        m_queryStatusDeviceInfo.insert(deviceId, {deviceId, {}, {info}});
    } else if (RelayFileInfo* same = findByUuid(*group, label.uuid)) {
        same->tag.suffix = info.tag.suffix;
        same->tag.name = info.tag.name;
        same->tag.uuid = info.tag.uuid;
        same->tag.fileId = info.tag.fileId;
        same->windowUuid = info.windowUuid;
    } else {
        group->files.append(info);
    }
}

void KVelkaRelayBubbleMgr::relayFileResultHandle(const QString& infoJson)
{
    constexpr auto function = "KVelkaRelayBubbleMgr::relayFileResultHandle";
    if (!KCrossTerminalRemoteDataMgr::instance()->isRelayBubbleVisible()) {
        logInfo("%1: relaybubble disabled", function);
        return;
    }
    logInfo("%1", function);
    KFileLabelMessage notice;
    if (!readFileLabelMessage(notice, KCrossTerminalUtil::parseJsonObject(infoJson, function))) {
        logError("%1: invalid notice json %2", function, infoJson);
        return;
    }
    if (notice.cmd != QLatin1String(kCloseFileRespond) && notice.cmd != QLatin1String(kUploadFileSuccess)) {
        logError("%1: cmd: %2 not need handle", function, notice.cmd);
        return;
    }
    const QJsonObject payload = KCrossTerminalUtil::parseJsonObject(notice.data, function);
    KFileLabel label;
    QString failure;
    if (!readResultPayload(notice.cmd, payload, label, &failure)) {
        logError(notice.cmd == QLatin1String(kCloseFileRespond) ? "%1: RelayFileRespond invalid data json %2"
                                                                : "%1: UploadFileSuccess invalid data json %2",
                 function, notice.data);
        return;
    }
    if (!failure.isEmpty()) {
        logError("%1: %2, relayRespond fail", function, failure);
        return;
    }
    auto group = m_queryStatusDeviceInfo.find(notice.device_id);
    if (group == m_queryStatusDeviceInfo.end()) {
        logInfo("%1: m_queryStatusDeviceInfo error", function);
        return;
    }
    const RelayFileInfo* cached = findByUuid(*group, label.uuid);
    if (!cached) {
        logInfo("%1: result false", function);
        return;
    }
    RelayFileInfo relayed;
    relayed.windowUuid = cached->windowUuid;
    relayed.tag.name = cached->tag.name;
    relayed.tag.suffix = cached->tag.suffix;
    relayed.tag.uuid = label.uuid;
    relayed.tag.fileId = label.fileId;
    relayed.time = QDateTime::currentMSecsSinceEpoch();
    addRelayedFile(notice.device_id, relayed);
    group->files.erase(std::remove_if(group->files.begin(), group->files.end(),
                                      [&](const RelayFileInfo& file) { return file.tag.uuid == label.uuid; }),
                       group->files.end());

    const QList<RelayDeviceInfo> infos = relayInfosForWindow(relayed.windowUuid);
    if (infos.isEmpty()) {
        logInfo("%1: relayDeviceInfos error %2", function, relayed.windowUuid);
        return;
    }
    popupRelayBubbleBefore(relayed.windowUuid, infos);
}

QString KVelkaRelayBubbleMgr::getDeviceName(const QString& deviceId) const
{
    const QMap<QString, KLabelSyncDevice> known = KWorkAreaLabelSync::instance()->getDevices();
    QString name = !known.isEmpty() ? known.value(deviceId).deviceName : m_softBusDevices.value(deviceId).deviceName;
    logInfo("%1 : deviceId: %2,deviceName: %3", "KVelkaRelayBubbleMgr::getDeviceName", deviceId, name);
    return name;
}

void KVelkaRelayBubbleMgr::addRelayedFile(const QString& deviceId, const RelayFileInfo& info)
{
    const QString name = getDeviceName(deviceId);
    auto group = m_relayedDeviceInfo.find(deviceId);
    if (group == m_relayedDeviceInfo.end()) {
        m_relayedDeviceInfo.insert(deviceId, {deviceId, name, {info}});
        return;
    }
    if (RelayFileInfo* same = findByUuid(*group, info.tag.uuid))
        *same = info;
    else
        group->files.append(info);
    group->deviceName = name;
}

QList<RelayDeviceInfo> KVelkaRelayBubbleMgr::relayInfosForWindow(const QString& windowUuid) const
{
    QList<RelayDeviceInfo> infos;
    for (const RelayDeviceInfo& group : m_relayedDeviceInfo) {
        RelayDeviceInfo shown{group.deviceId, group.deviceName, {}};
        for (const RelayFileInfo& file : group.files) {
            if (file.windowUuid == windowUuid)
                shown.files.append(file);
        }
        if (shown.files.isEmpty())
            continue;
        std::sort(shown.files.begin(), shown.files.end(), newerFirst);
        infos.append(shown);
    }
    std::sort(infos.begin(), infos.end(), [](const RelayDeviceInfo& first, const RelayDeviceInfo& second) {
        return newerFirst(first.files.first(), second.files.first());
    });
    return infos;
}

KVelkaRelayBubble* KVelkaRelayBubbleMgr::bubbleForWindow(const QString& windowUuid) const
{
    return qobject_cast<KVelkaRelayBubble*>(m_relayBubbles.value(windowUuid));
}

void KVelkaRelayBubbleMgr::popupRelayBubbleBefore(const QString& windowUuid, const QList<RelayDeviceInfo>& infos)
{
    logInfo("%1 : windowUUID: %2", "KVelkaRelayBubbleMgr::popupRelayBubbleBefore", windowUuid);
    if (KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance())
        manager->installResources();
    // An entry whose bubble is gone counts as none.
    auto* bubble = qobject_cast<KVelkaRelayBubble*>(m_relayBubbles.value(windowUuid));
    if (!bubble) {
        bubble = new KVelkaRelayBubble(KCrossTerminalUtil::findMainWindowByUuid(windowUuid));
        bubble->setWindowUuid(windowUuid);
        connect(bubble, &KVelkaRelayBubble::sigBubbleClose, this, &KVelkaRelayBubbleMgr::onBubbleClose);
        connect(bubble, &QObject::destroyed, this,
                [this, bubble, windowUuid] { onBubbleDestroyed(bubble, windowUuid); });
        m_relayBubbles.insert(windowUuid, bubble);
    }
    logInfo("%1 refreshDeviceTags", "KVelkaRelayBubbleMgr::popupRelayBubbleBefore");
    bubble->updateRelayDeviceInfo(infos);
    bubble->resetCloseTimer();
    bubble->showBubble();
}

void KVelkaRelayBubbleMgr::onBubbleClose()
{
    logInfo("%1", "KVelkaRelayBubbleMgr::onBubbleClose");
    if (auto* bubble = qobject_cast<KVelkaRelayBubble*>(sender()))
        removeBubble(bubble->windowUuid());
}

void KVelkaRelayBubbleMgr::removeBubble(const QString& windowUuid)
{
    // The bubble is inside its own close: it goes once that has returned.
    if (const QPointer<QObject> bubble = m_relayBubbles.take(windowUuid))
        bubble->deleteLater();
}

void KVelkaRelayBubbleMgr::onBubbleDestroyed(const QObject* bubble, const QString& windowUuid)
{
    // A bubble destroyed with its window never closed: what it would have shown goes with it.
    const auto entry = m_relayBubbles.constFind(windowUuid);
    if (entry != m_relayBubbles.constEnd() && (!*entry || entry->data() == bubble))
        m_relayBubbles.remove(windowUuid);
    removeWindowEntries(windowUuid);
}

void KVelkaRelayBubbleMgr::removeWindowEntries(const QString& windowUuid)
{
    removeWindowRecords(m_relayedDeviceInfo, windowUuid);
    removeWindowRecords(m_queryStatusDeviceInfo, windowUuid);
}

bool KVelkaRelayBubbleMgr::showFirstRelayWidget(const RelayFileInfo& info)
{
    logInfo("%1:", "KVelkaRelayBubbleMgr::showFirstRelayWidget");
    if (!KCrossTerminalRemoteDataMgr::instance()->isRelayBubbleVisible()) {
        logInfo("%1: relaybubble disabled", "KVelkaRelayBubbleMgr::showFirstRelayWidget");
        return false;
    }
    if (!m_relayHintWidget) {
        if (const KVelkaApplication* application = KVelkaApplication::instance())
            m_relayHintWidget = new KVelkaRelayHintWidget(application->currentMainWindow());
    }
    if (!m_relayHintWidget)
        return true;
    KVelkaWorkAreaHelper::postGeneralEvent("soven_ralaydoc_firstdialog_show", {});
    m_relayHintWidget->setRelayInfo(info);
    m_relayHintWidget->activateWindow();
    m_relayHintWidget->show();
    return true;
}
