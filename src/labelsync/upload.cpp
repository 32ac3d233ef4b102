#include "labelsync/document_label_sync.h"
#include "labelsync/label_message.h"
#include "labelsync/label_sync_internal.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/recent_file_proxy.h"
#include "softbus/business/cloud_call.h"
#include "uikit/json_helper.h"
#include "workarea/log.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(500);

constexpr auto kUploadBegin = "upload_file_begin";
constexpr auto kUploadUpdate = "upload_file_update";
constexpr auto kUploadSuccess = "upload_file_success";
constexpr auto kUploadFail = "upload_file_fail";
constexpr auto kOtherError = "other";

enum TaskState { Uploading = 3, Failed = 7, Uploaded = 8 };

KVelkaCloudSvrProxy* frameProxy()
{
    auto* application = KVelkaApplication::instance();
    return application ? application->cloudSvrProxy() : nullptr;
}

using LabelSync::sameCommand;

/// The word that tells the other device why an upload failed.
QString uploadErrorWord(const QString& errorCode)
{
    if (errorCode == QLatin1String("0"))
        return {};
    if (errorCode == QLatin1String("32"))
        return QStringLiteral("exceed_space");
    if (errorCode != QLatin1String("19"))
        return QLatin1String(kOtherError);
    KVelkaCloudSvrProxy* proxy = frameProxy();
    if (!proxy)
        return QLatin1String(kOtherError);
    const QString word = KDocumentLabelSync::sizeLimitWord(proxy->getVipType());
    return word.isEmpty() ? QString::fromLatin1(kOtherError) : word;
}

QString jsonText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

/// The task id of the upload that the service started for the label `uuid`; empty, with the reason logged, when the
/// reply names none or no label waits for the request.
QString startedTaskId(const qor::lumo::LumoIpcResult& result, const QString& requestId, bool knownRequest,
                      const QString& uuid)
{
    constexpr auto kName = "KDocumentLabelSync::onUploadStarted";
    const auto found = result.resultMap.find("taskId");
    if (found == result.resultMap.end()) {
        logInfo("%1 invalid result", kName);
        return {};
    }
    QString taskId = QString::fromStdString(found->second);
    if (taskId.isEmpty()) {
        logInfo("%1 empty taskId", kName);
        return {};
    }
    if (!knownRequest) {
        logInfo("%1 no related requestId: %2", kName, requestId);
        return {};
    }
    if (uuid.isEmpty()) {
        logInfo("%1 empty uuid", kName);
        return {};
    }
    return taskId;
}

} // namespace

QString KDocumentLabelSync::sizeLimitWord(int vipTier)
{
    if (KVelkaCloudSvrProxy::isVipTypeNomal(vipTier) || vipTier == KVelkaCloudSvrProxy::VipBasic)
        return QStringLiteral("exceed_limit");
    if (KVelkaCloudSvrProxy::isVipTypeQorVip(vipTier) || KVelkaCloudSvrProxy::isVipTypeSVip(vipTier)
        || KVelkaCloudSvrProxy::isVipTypeCompanyVip(vipTier))
        return QStringLiteral("exceed_vip_limit");
    return {};
}

QString KDocumentLabelSync::requestCloudFileStateInfo(const QString& path, const QString& taskId)
{
    KVelkaCloudSvrProxy* proxy = frameProxy();
    if (!proxy) {
        logInfo("%1 velkaApp is null", "KDocumentLabelSync::requestCloudFileStateInfo");
        return {};
    }
    const QString text = QStringList{path, "false", "true", taskId, "cloudFileState"}.join('|');
    return proxy->asyncCall(QStringLiteral("getFileState"),
                            QStringList{QString::number(QCoreApplication::applicationPid()), text}, this,
                            QStringLiteral("onNotifyCloudFileState"));
}

void KDocumentLabelSync::uploadLocalFile(const QString& filePath, const QString& uuid)
{
    constexpr auto kName = "KDocumentLabelSync::uploadLocalFile";
    if (!frameProxy()) {
        logInfo("%1 velkaApp is null", kName);
        failUpload(uuid);
        return;
    }
    logInfo("%1 filePath: %2, uuid:%3", kName, filePath, uuid);
    if (!m_uploadConfs.contains(uuid)) {
        failUpload(uuid);
        return;
    }
    const KUploadConf conf = m_uploadConfs.value(uuid);
    const QString fileName = conf.fileName.isEmpty() ? QFileInfo(filePath).fileName() : conf.fileName;
    const QString requestId = SoftBus::Business::callCloudService("uploadFileToCloudNoCache",
                                                                  {{"groupId", qStringToStdString(conf.groupId)},
                                                                   {"parentId", qStringToStdString(conf.parentId)},
                                                                   {"filePath", qStringToStdString(filePath)},
                                                                   {"fileName", qStringToStdString(fileName)},
                                                                   {"autoRename", "1"}},
                                                                  this, QStringLiteral("onUploadStarted"));
    logInfo("%1 uuid: %2, reqId: %3", kName, uuid, requestId);
    if (requestId.isEmpty()) {
        failUpload(uuid);
        return;
    }
    m_uploadRequests.insert(requestId, uuid);
}

void KDocumentLabelSync::onUploadStarted(bool ok, const QString& requestId, const LumoIpcResult& result)
{
    constexpr auto kName = "KDocumentLabelSync::onUploadStarted";
    const bool known = m_uploadRequests.contains(requestId);
    const QString uuid = m_uploadRequests.take(requestId);
    if (!ok || result.state != 0) {
        logInfo("%1 bOk: %2, result.state: %3", kName, ok, result.state);
        failUpload(uuid);
        return;
    }
    logInfo("%1 succeed", kName);
    const QString taskId = startedTaskId(result, requestId, known, uuid);
    if (taskId.isEmpty()) {
        failUpload(uuid);
        return;
    }
    m_uploadTaskUuid.insert(taskId, uuid);
    m_refreshTaskId.clear();
    m_pollTimer.start(kPollInterval);
}

void KDocumentLabelSync::onTimerEvent()
{
    logInfo("%1 m_uploadTaskUuid size: %2", "KDocumentLabelSync::onTimerEvent", m_uploadTaskUuid.size());
    if (m_uploadTaskUuid.isEmpty()) {
        m_pollTimer.stop();
        return;
    }
    m_pollTimer.start(kPollInterval);
    if (m_refreshTaskId.isEmpty())
        refreshFileUploadStatus();
}

void KDocumentLabelSync::refreshFileUploadStatus()
{
    SoftBus::Business::CloudArguments taskIds;
    int index = 0;
    for (const QString& taskId : m_uploadTaskUuid.keys())
        taskIds.emplace(std::to_string(index++), qStringToStdString(taskId));
    m_refreshTaskId = SoftBus::Business::callCloudService("getNoCacheTasksStatus", std::move(taskIds), this,
                                                          QStringLiteral("onGetUploadStatus"));
    logInfo("%1 m_refreshTaskId: %2", "KDocumentLabelSync::refreshFileUploadStatus", m_refreshTaskId);
}

void KDocumentLabelSync::onGetUploadStatus(bool ok, const QString& requestId, const LumoIpcResult& result)
{
    constexpr auto kName = "KDocumentLabelSync::onGetUploadStatus";
    Q_UNUSED(requestId);
    m_refreshTaskId.clear();
    if (!ok || result.state != 0) {
        logInfo("%1 bOk: %2 result.state:%3", kName, ok, result.state);
        // Nobody can say any more how these uploads end: their devices hear that they failed.
        const QMap<QString, QString> lost = std::exchange(m_uploadTaskUuid, {});
        for (const QString& uuid : lost)
            failUpload(uuid);
        return;
    }
    logInfo("%1 succeed", kName);
    for (const auto& [key, value] : result.resultMap) {
        const QString taskId = QString::fromStdString(key);
        if (!m_uploadTaskUuid.contains(taskId))
            continue;
        const QString uuid = m_uploadTaskUuid.value(taskId);
        const QJsonObject state = JsonHelper::convertStringToQJson(QString::fromStdString(value));
        const int fileState = jsonText(state, "fileState").toInt();
        QString error = uploadErrorWord(jsonText(state, "errorCode"));
        // A failure that the service gives no reason for is still a failure.
        if (fileState == Failed && error.isEmpty())
            error = QLatin1String(kOtherError);
        const QVariantMap info{{QStringLiteral("progress"), jsonText(state, "progress")},
                               {QStringLiteral("name"), jsonText(state, "name")},
                               {QStringLiteral("fileId"), jsonText(state, "fileId")},
                               {QStringLiteral("fileState"), jsonText(state, "fileState")},
                               {QStringLiteral("fileSize"), jsonText(state, "fileSize")},
                               {QStringLiteral("errorCode"), error},
                               {QStringLiteral("errorMsg"), jsonText(state, "errorMsg")}};
        updateCloudFileState(uuid, info);
        if (fileState != Failed && fileState != Uploaded)
            continue;
        m_uploadTaskUuid.remove(taskId);
        if (fileState == Uploaded) {
            showFileUploadedBubble(jsonText(state, "name"), jsonText(state, "fileId"));
            removeLocalRecentFileRecord(QDir::toNativeSeparators(jsonText(state, "localPath")));
        }
    }
}

bool KDocumentLabelSync::updateCloudFileState(const QString& key, const QVariantMap& info)
{
    const int fileState = info.value(QStringLiteral("fileState")).toInt();
    const int progress = info.value(QStringLiteral("progress")).toInt();
    const QString name = info.value(QStringLiteral("name")).toString();
    const QString fileId = info.value(QStringLiteral("fileId")).toString();
    if (!m_relayTasks.contains(key))
        return false;
    KRelayTask& task = m_relayTasks[key];
    if (task.beginPending) {
        task.beginPending = false;
        sendUploadFileMsg(QLatin1String(kUploadBegin), task, name, progress, {}, {}, {});
    }
    switch (fileState) {
    case Uploading:
        sendUploadFileMsg(QLatin1String(kUploadUpdate), task, name, progress < 0 ? 100 : progress, {}, {}, {});
        break;
    case Uploaded:
        if (task.label.type == 1) {
            task.label.fileId = fileId;
            task.label.type = 2;
        }
        sendUploadFileMsg(QLatin1String(kUploadSuccess), task, name, 0, {}, {}, {});
        m_relayTasks.remove(key);
        break;
    case Failed: {
        const QString taskId = info.value(QStringLiteral("taskId")).toString();
        if (!taskId.isEmpty()) {
            const QString requestId =
                requestCloudFileStateInfo(info.value(QStringLiteral("roamingPath")).toString(), taskId);
            if (!requestId.isEmpty())
                m_cloudStateRequests.insert(requestId, name);
        }
        const QString error = info.value(QStringLiteral("errorCode")).toString();
        if (!error.isEmpty())
            sendUploadFileMsg(QLatin1String(kUploadFail), task, name, 0, error,
                              info.value(QStringLiteral("errorMsg")).toString(),
                              info.value(QStringLiteral("fileSize")).toString());
        break;
    }
    default:
        break;
    }
    return true;
}

bool KDocumentLabelSync::sendUploadFileMsg(const QString& cmd, const KRelayTask& task, const QString& fname,
                                           double progress, const QString& error, const QString& msg,
                                           const QString& fsize)
{
    const bool update = sameCommand(cmd, kUploadUpdate);
    const bool fail = sameCommand(cmd, kUploadFail);
    if (!update && !fail && !sameCommand(cmd, kUploadBegin) && !sameCommand(cmd, kUploadSuccess))
        return false;
    QJsonObject data;
    writeLabelHead(task.label.type, task.label.fileId, task.label.uuid, data);
    data.insert(QStringLiteral("fname"), fname);
    if (update)
        data.insert(QStringLiteral("progress"), progress);
    if (fail) {
        data.insert(QStringLiteral("error"), error);
        data.insert(QStringLiteral("msg"), msg);
        data.insert(QStringLiteral("fsize"), fsize.toDouble());
    }
    tellRequester(cmd, data, task.appId, task.userId, task.deviceId);
    return true;
}

void KDocumentLabelSync::showFileUploadedBubble(const QString& fileName, const QString& fileId)
{
    constexpr auto kName = "KDocumentLabelSync::showFileUploadedBubble";
    if (!frameProxy()) {
        logInfo("%1 velkaApp is null", kName);
        return;
    }
    logInfo("%1 call", kName);
    const QString params = JsonHelper::convertQJsonToString(
        QJsonObject{{QStringLiteral("fileName"), fileName}, {QStringLiteral("fileId"), fileId}});
    SoftBus::Business::callCloudService(
        "showLumoBubble", {{"type", "softbuss_notify"}, {"params", qStringToStdString(params)}}, nullptr, {});
}

void KDocumentLabelSync::removeLocalRecentFileRecord(const QString& path)
{
    constexpr auto kName = "KDocumentLabelSync::removeLocalRecentFileRecord";
    auto* application = KVelkaApplication::instance();
    if (!application || !application->recentFileProxy()) {
        logInfo("%1 velkaApp is null", kName);
        return;
    }
    auto* recent = qobject_cast<KVelkaRecentFileProxy*>(application->recentFileProxy());
    if (!recent) {
        logInfo("%1 recentProxy is null", kName);
        return;
    }
    recent->removeRecord(path);
}

void KDocumentLabelSync::failUpload(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    failHandOver(uuid, m_uploadConfs.value(uuid).fileName);
}
