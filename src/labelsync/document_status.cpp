#include "labelsync/document_label_sync.h"
#include "labelsync/label_message.h"
#include "labelsync/label_sync_internal.h"

#include "frame/application.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "runtime/settings.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

namespace {

constexpr auto kRelayFile = "relay_file";
constexpr auto kCloseFile = "close_file";
constexpr auto kGetFileStatus = "get_file_status";
constexpr auto kGetAllLabels = "get_all_labels";

enum DocumentStatus {
    CleanOnline = 1,
    DirtyOnline = 2,
    NotOpen = 3,
    NeverSaved = 4,
    SavedClean = 5,
    SavedDirty = 6,
};

using LabelSync::sameCommand;

/// The label type that a status query gives a page: web for browser and preview pages, else cloud when the query
/// names a file id, else local.
double queriedType(int pageType, const QString& fid)
{
    if (pageType == KVelkaPluginWidget::pageBrowser || pageType == KVelkaPluginWidget::pagePavoPreview)
        return 3;
    return fid.isEmpty() ? 1 : 2;
}

double documentStatus(double type, KVelkaQorSubPage* page)
{
    if (type != 1)
        return page->isDirty() ? DirtyOnline : CleanOnline;
    if (page->isNewCreate())
        return NeverSaved;
    return page->isDirty() ? SavedDirty : SavedClean;
}

QString statusAnswerText(const KDocumentLabelSync::KFileStatusMessage& answer)
{
    QJsonObject data;
    KDocumentLabelSync::writeLabelHead(answer.ftype, answer.fid, answer.uuid, data);
    data.insert(QStringLiteral("status"), answer.status);
    data.insert(QStringLiteral("msg"), answer.msg);
    data.insert(QStringLiteral("currentPageIndex"), answer.currentPageIndex);
    data.insert(QStringLiteral("qorPos"), QJsonObject{{QStringLiteral("endGcp"), answer.endGcp}});
    data.insert(QStringLiteral("vekPos"),
                QJsonObject{{QStringLiteral("row"), answer.row}, {QStringLiteral("column"), answer.column}});
    data.insert(QStringLiteral("isEdit"), answer.isEdit);
    return labelMessageText(answer.cmd, data);
}

/// A relay, a close or a status query hands over or reveals a document, so only the signed-in user's own devices
/// may ask; the service stamps the sender's user id.
bool isFromSignedInUser(const KFileLabelMessage& message)
{
    const QString userId = KVelkaWorkAreaHelper::getLoginUserId();
    return !userId.isEmpty() && message.user_id == userId;
}

} // namespace

bool KDocumentLabelSync::onFileLabelMessageNotice(const QString& text)
{
    constexpr auto kName = "KDocumentLabelSync::onFileLabelMessageNotice";
    logInfo("%1 infoJson: %2", kName, text);
    KFileLabelMessage message;
    if (!readFileLabelMessage(message, parseJsonText(text, QLatin1String(kName)))) {
        logInfo("%1 notice read json error", kName);
        return false;
    }
    logInfo("%1 notice.cmd: %2", kName, message.cmd);

    const bool asksOfDocument = sameCommand(message.cmd, kRelayFile) || sameCommand(message.cmd, kCloseFile)
                                || sameCommand(message.cmd, kGetFileStatus);
    if (asksOfDocument && !isFromSignedInUser(message)) {
        logWarning("%1 dropped %2 of user %3: not the signed-in user", kName, message.cmd, message.user_id);
        return true;
    }
    if (sameCommand(message.cmd, kRelayFile))
        relayCloseFile(QStringLiteral("relay_file_respond"), /*relay=*/true, message);
    else if (sameCommand(message.cmd, kCloseFile))
        relayCloseFile(QStringLiteral("close_file_respond"), /*relay=*/false, message);
    else if (sameCommand(message.cmd, kGetFileStatus))
        getFileStatus(message);
    else if (sameCommand(message.cmd, kGetAllLabels))
        onGetAllLabels();
    return true;
}

bool KDocumentLabelSync::getFileStatus(const KFileLabelMessage& notice)
{
    constexpr auto kName = "KDocumentLabelSync::getFileStatus";
    const QJsonObject object = parseJsonText(notice.data, QLatin1String(kName));
    KFileStatusRequest request;
    KFileLabel query;
    if (!parseNoticeCmd(request.cmd, object) || !object.value(QStringLiteral("data")).isObject()
        || !readFileLabel(query, object.value(QStringLiteral("data")).toObject())) {
        logInfo("%1 invalid notice json", kName);
        return false;
    }

    KFileStatusMessage answer;
    answer.fid = query.fileId;
    KVelkaQorSubPage* page = findSubPageByUuid(query.uuid);
    if (!page) {
        logInfo("%1 qorSubPage is nullptr", kName);
        answer.ftype = query.type;
    } else {
        const int pageType = page->widgetType();
        const double type = queriedType(pageType, query.fileId);
        if (isDocumentPage(pageType)) {
            answer.ftype = type;
            answer.uuid = makeFileUuid(pageType, page);
        }
        answer.status = documentStatus(type, page);
        if (askPagePosition(page, query.uuid, {answer, notice.app_id, notice.user_id, notice.device_id}))
            return true;
    }
    sendFileLabelOnlineMsg(notice.app_id, notice.user_id, notice.device_id, statusAnswerText(answer), nullptr, {});
    return true;
}

bool KDocumentLabelSync::queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot)
{
    const QString fid = params.value(QStringLiteral("fileid")).toString();
    logInfo("%1 fileId: %2", "KDocumentLabelSync::queryDocumentStatus", fid);
    QJsonObject data;
    writeLabelHead(params.value(QStringLiteral("ftype")).toDouble(), fid,
                   params.value(QStringLiteral("uuid")).toString(), data);
    return sendFileLabelOnlineMsg(params.value(QStringLiteral("appId")).toString(),
                                  params.value(QStringLiteral("userId")).toString(),
                                  params.value(QStringLiteral("deviceId")).toString(),
                                  labelMessageText(QLatin1String(kGetFileStatus), data), receiver, slot);
}

bool KDocumentLabelSync::askPagePosition(KVelkaQorSubPage* page, const QString& uuid, const KPushFileStatusTask& task)
{
    constexpr auto kName = "KDocumentLabelSync::askPagePosition";
    static const bool enabled = [] {
        plx::KQORCloudSettings settings;
        settings.beginGroup(QStringLiteral("usercenter"));
        settings.beginGroup(QStringLiteral("devices"));
        return settings.value(QStringLiteral("enableDocumentPagePosRelay"), true).toBool();
    }();
    const auto* application = KVelkaApplication::instance();
    if (!enabled || !application || !application->processHost())
        return false;

    logInfo("%1 start getDocumentPagePos", kName);
    QList<KPushFileStatusTask>& askers = m_pushFileStatusTask[uuid];
    if (askers.isEmpty()) {
        const QMap<QString, QString> params{{QStringLiteral("windowId"), QString::number(page->getID())}};
        if (!page->docMethodCall(QStringLiteral("getDocumentPagePosInfo"), params, /*async=*/true)) {
            logInfo("%1 processHost error", kName);
            m_pushFileStatusTask.remove(uuid);
            return false;
        }
        connect(page, &KVelkaQorSubPage::sigDocMethodCallResult, this, &KDocumentLabelSync::onQueryDocumentPagePos,
                Qt::UniqueConnection);
        // A page that goes before it answers leaves its askers with "not open here" rather than with nothing.
        m_pageGoneWatch.insert(uuid, connect(page, &QObject::destroyed, this,
                                             [this, uuid] { answerPagePositions(uuid, /*pageGone=*/true, {}); }));
    }
    askers.append(task);
    return true;
}

void KDocumentLabelSync::onQueryDocumentPagePos(const QMap<QString, QString>& result)
{
    constexpr auto kName = "KDocumentLabelSync::onQueryDocumentPagePos";
    auto* page = qobject_cast<KVelkaQorSubPage*>(sender());
    if (!page) {
        logInfo("%1 qorSubPage is null", kName);
        return;
    }
    disconnect(page, &KVelkaQorSubPage::sigDocMethodCallResult, this, &KDocumentLabelSync::onQueryDocumentPagePos);
    const QString uuid = makeFileUuid(page->widgetType(), page);
    if (!m_pushFileStatusTask.contains(uuid)) {
        logInfo("%1 m_pushFileStatusTask not find, crtUuid: %2", kName, uuid);
        return;
    }
    // A page that closed after it was asked answers all the same; its document is no longer open here.
    answerPagePositions(uuid, /*pageGone=*/!findSubPageByUuid(uuid), result);
}

void KDocumentLabelSync::answerPagePositions(const QString& uuid, bool pageGone, const QMap<QString, QString>& result)
{
    const auto number = [&result](const char* key) {
        bool ok = false;
        const int value = result.value(QLatin1String(key)).toInt(&ok);
        return ok ? value : -1;
    };
    const QList<KPushFileStatusTask> askers = m_pushFileStatusTask.take(uuid);
    disconnect(m_pageGoneWatch.take(uuid));
    if (!pageGone)
        logInfo("%1 sendFileLabelOnlineMsg index: %2, endGcp: %3, row: %4, column: %5",
                "KDocumentLabelSync::answerPagePositions", number("currentPageIndex"), number("endSelectGcp"),
                number("row"), number("column"));
    for (const KPushFileStatusTask& asker : askers) {
        KFileStatusMessage answer = asker.message;
        if (pageGone) {
            answer.status = NotOpen;
            answer.uuid.clear();
        } else {
            answer.currentPageIndex = number("currentPageIndex");
            answer.endGcp = number("endSelectGcp");
            answer.row = number("row");
            answer.column = number("column");
            answer.isEdit = true;
        }
        sendFileLabelOnlineMsg(asker.appId, asker.userId, asker.deviceId, statusAnswerText(answer), nullptr, {});
    }
}
