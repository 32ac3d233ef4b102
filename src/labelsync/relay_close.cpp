#include "bubbles/relay_bubble_mgr.h"
#include "labelsync/document_label_sync.h"
#include "labelsync/label_message.h"
#include "labelsync/label_sync_internal.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "workarea/log.h"

#include <QFileInfo>

namespace {

constexpr double kLocalFile = 1;
constexpr double kWebDocument = 3;
constexpr auto kTakenOn = 1;
constexpr auto kNoSuchDocument = 2;
constexpr auto kNoLabel = "no lable"; // Peers read it spelt this way.

using LabelSync::textOf;

KDocumentLabelSync::KRelayTask relayTask(const KRelayCloseFileRequest& request, const KFileLabelMessage& notice)
{
    KDocumentLabelSync::KRelayTask task;
    task.label.type = request.ftype;
    task.label.fileId = request.fid;
    task.label.uuid = request.uuid;
    task.appId = notice.app_id;
    task.userId = notice.user_id;
    task.deviceId = notice.device_id;
    return task;
}

} // namespace

bool readRelayCloseFileRequest(KRelayCloseFileRequest& request, const QJsonObject& object)
{
    if (!parseNoticeCmd(request.cmd, object))
        return false;
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!data.isObject())
        return false;
    KFileLabel label;
    if (!readFileLabel(label, data.toObject()))
        return false;
    request.ftype = label.type;
    request.fid = label.fileId;
    request.uuid = label.uuid;
    const QJsonValue uploadConf = data.toObject().value(QStringLiteral("upload_conf"));
    if (uploadConf.isObject())
        request.upload_conf = uploadConf.toObject();
    return true;
}

bool KDocumentLabelSync::relayCloseFile(const QString& respondCmd, bool relay, const KFileLabelMessage& notice)
{
    constexpr auto kName = "KDocumentLabelSync::relayCloseFile";
    const QString text = QString::fromUtf8(QByteArray::fromBase64(notice.data.toUtf8()));
    KRelayCloseFileRequest request;
    if (!readRelayCloseFileRequest(request, parseJsonText(text, QLatin1String(kName)))) {
        logInfo("%1 invalid notice json", kName);
        return false;
    }

    int result = kTakenOn;
    if (request.ftype == kLocalFile) {
        logInfo("%1 process local file", kName);
        const QVariantMap uploadConf{{QStringLiteral("groupId"), textOf(request.upload_conf, "groupId")},
                                     {QStringLiteral("parentId"), textOf(request.upload_conf, "parentId")}};
        if (closeSubPageByUuid(request.uuid, relay, uploadConf))
            m_relayTasks.insert(request.uuid, relayTask(request, notice));
        else
            result = kNoSuchDocument;
    } else if (request.ftype == kWebDocument) {
        // No status question comes first for a web document: the relay bubble records it here.
        KFileLabel label;
        label.type = request.ftype;
        label.fileId = request.fid;
        label.uuid = request.uuid;
        KVelkaRelayBubbleMgr::instance()->fileStatusHandle(notice.device_id, label);
        closeWebPageByFileId(request.fid);
    } else {
        logInfo("%1 process cloud file", kName);
        KVelkaQorSubPage* page = findSubPageByFileId(request.fid);
        if (!page) {
            result = kNoSuchDocument;
        } else if (relay) {
            m_relayTasks.insert(request.fid, relayTask(request, notice));
            saveCloudDocumentAndClose(page, request.fid);
        } else {
            callCloseFile(page);
        }
    }

    QJsonObject data;
    writeLabelHead(request.ftype, request.fid, request.uuid, data);
    data.insert(QStringLiteral("result"), result);
    data.insert(QStringLiteral("msg"), result == kTakenOn ? QString() : QString::fromLatin1(kNoLabel));
    tellRequester(respondCmd, data, notice.app_id, notice.user_id, notice.device_id);
    return true;
}

void KDocumentLabelSync::tellRequester(const QString& cmd, const QJsonObject& data, const QString& appId,
                                       const QString& userId, const QString& deviceId)
{
    const QString text = labelMessageText(cmd, data);
    sendFileLabelOnlineMsg(appId, userId, deviceId, text, nullptr, {});
    emitFileLabelRelayResultNotice(cmd, appId, userId, deviceId, text);
}

bool KDocumentLabelSync::requestRelayCloseFile(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                               const QString& slot, const QJsonObject& uploadConf)
{
    QJsonObject data;
    writeLabelHead(params.value(QStringLiteral("ftype")).toDouble(), params.value(QStringLiteral("fileid")).toString(),
                   params.value(QStringLiteral("uuid")).toString(), data);
    data.insert(QStringLiteral("upload_conf"), uploadConf);
    return sendFileLabelOnlineMsg(
        params.value(QStringLiteral("appId")).toString(), params.value(QStringLiteral("userId")).toString(),
        params.value(QStringLiteral("deviceId")).toString(), labelMessageText(cmd, data), receiver, slot);
}

bool KDocumentLabelSync::closeSubPageByUuid(const QString& uuid, bool relay, const QVariantMap& uploadConf)
{
    KVelkaQorSubPage* page = findSubPageByUuid(uuid);
    if (!page)
        return false;

    QString path = page->getDocPath();
    QString fileName = uploadConf.value(QStringLiteral("fileName")).toString();
    // A document that was never saved has no path yet: its title names it.
    if (fileName.isEmpty())
        fileName = buildFileName(page, path.isEmpty() ? page->windowTitle() : path);
    m_uploadConfs.insert(uuid, {fileName, uploadConf.value(QStringLiteral("groupId")).toString(),
                                uploadConf.value(QStringLiteral("parentId")).toString()});

    if (!relay) {
        if (page->isBackupFile())
            path = getBackupSourcePath(page);
        callCloseFile(page);
        uploadLocalFile(path, uuid);
        return true;
    }

    if (page->isNewCreate() || !QFileInfo::exists(path)) {
        const QString backup = makeBackupPath(fileName);
        logInfo("%1 filePath: %2", "KDocumentLabelSync::closeSubPageByUuid", backup);
        if (backup.isEmpty()) {
            // Nowhere to keep the text: the document stays open here and the other device hears that it failed.
            failHandOver(uuid, fileName);
            return true;
        }
        watchSave(page, uuid, SaveWatch::UploadAfterSave);
        callSaveFile(page, backup);
    } else if (page->isBackupFile()) {
        watchSave(page, uuid, SaveWatch::UploadAfterSave);
        if (!page->docSave())
            saveFailed(page);
    } else if (page->isDirty()) {
        watchSave(page, uuid, SaveWatch::UploadWhenClean);
        if (!page->docSave())
            saveFailed(page);
    } else {
        callCloseFile(page);
        uploadLocalFile(path, uuid);
    }
    return true;
}

bool KDocumentLabelSync::closeWebPageByFileId(const QString& fileId)
{
    auto* application = KVelkaApplication::instance();
    if (fileId.isEmpty() || !application)
        return false;
    for (KVelkaMainWindow* window : application->mainWindows()) {
        if (!window || !window->centralArea() || !window->centralArea()->subPages())
            continue;
        for (const QPointer<KVelkaSubPage>& subPage : window->centralArea()->subPages()->subPageList()) {
            if (!subPage || !subPage->page())
                continue;
            const int type = subPage->widgetType();
            if (type != KVelkaPluginWidget::pagePavoPreview && type != KVelkaPluginWidget::pageBrowser)
                continue;
            // A browser tab of the open web has no such property.
            const QString pageFileId =
                LabelSync::callPageMethod(subPage->page(), "getPageProperty", QStringLiteral("fileId"));
            if (!pageFileId.isEmpty() && pageFileId.compare(fileId, Qt::CaseInsensitive) == 0) {
                subPage->tryClose();
                return true;
            }
        }
    }
    return false;
}

void KDocumentLabelSync::emitFileLabelRelayResultNotice(const QString& cmd, const QString& appId, const QString& userId,
                                                        const QString& deviceId, const QString& data)
{
    logInfo("%1 call", "KDocumentLabelSync::emitFileLabelRelayResultNotice");
    emit sigFileLabelRelayResultNotice(compactJsonText({{QStringLiteral("app_id"), appId},
                                                        {QStringLiteral("user_id"), userId},
                                                        {QStringLiteral("device_id"), deviceId},
                                                        {QStringLiteral("data"), data},
                                                        {QStringLiteral("cmd"), cmd}}));
}
