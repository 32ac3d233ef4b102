#include "labelsync/document_label_sync.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "workarea/log.h"

namespace {

/// The fields of a "getFileState" answer that name a failed upload.
enum StateField { ErrorCode = 6, ErrorMessage = 7, RelayKey = 14, FileSize = 20, FieldCount = 21 };

constexpr auto kUploaded = 8;

/// Unlike the words of a failure that the upload itself reports, an unknown tier keeps the code.
QString stateErrorWord(int code, const KVelkaCloudSvrProxy& proxy)
{
    if (code == 32)
        return QStringLiteral("exceed_space");
    if (code != 19)
        return QStringLiteral("other");
    const QString word = KDocumentLabelSync::sizeLimitWord(proxy.getVipType());
    return word.isEmpty() ? QString::number(code) : word;
}

QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

} // namespace

void KDocumentLabelSync::onNotifyCloudFileState(bool ok, const QString& requestId, const KRpcResponse& response)
{
    Q_UNUSED(ok);
    if (!m_cloudStateRequests.contains(requestId))
        return;
    const QString fileName = m_cloudStateRequests.value(requestId);
    const QStringList fields = response.value(QString()).split('|');
    QString key;
    if (fields.size() >= FieldCount) {
        key = fields.at(RelayKey);
        auto* application = KVelkaApplication::instance();
        if (application && application->cloudSvrProxy() && m_relayTasks.contains(key)) {
            const QString error = stateErrorWord(fields.at(ErrorCode).toInt(), *application->cloudSvrProxy());
            sendUploadFileMsg(QStringLiteral("upload_file_fail"), m_relayTasks.value(key), fileName, 0, error,
                              fields.at(ErrorMessage), fields.at(FileSize));
        }
    }
    m_cloudStateRequests.remove(requestId);
    m_relayTasks.remove(key);
}

void KDocumentLabelSync::onRecentFileCloudStateChanged(const QVector<qor::lumo::CloudItem>& items)
{
    constexpr auto kName = "KDocumentLabelSync::onRecentFileCloudStateChanged";
    logInfo("%1 infoList size: %2", kName, items.size());
    for (const qor::lumo::CloudItem& item : items) {
        const QString fileId = text(item.fileId);
        if (fileId.isEmpty())
            continue;
        if (m_relayTasks.contains(fileId)) {
            logInfo("%1 fileId: %2", kName, fileId);
            updateCloudFileState(fileId, {{QStringLiteral("fileState"), item.fileState},
                                          {QStringLiteral("progress"), item.progress},
                                          {QStringLiteral("name"), text(item.name)},
                                          {QStringLiteral("taskId"), text(item.taskId)},
                                          {QStringLiteral("roamingPath"), text(item.roamingPath)},
                                          {QStringLiteral("fileId"), fileId}});
            continue;
        }
        if (item.fileState != kUploaded)
            continue;
        KVelkaQorSubPage* page = findSubPageByFileId(fileId);
        if (!page || !isDocumentPage(page->widgetType()))
            continue;
        const int pageType = page->widgetType();
        KFileLabel label;
        label.type =
            pageType == KVelkaPluginWidget::pageBrowser || pageType == KVelkaPluginWidget::pagePavoPreview ? 3 : 2;
        label.fileId = fileId;
        label.uuid = makeFileUuid(pageType, page);
        logInfo("%1 fileId: %2", kName, fileId);
        updateDocumentLabelStatus(QStringLiteral("cloud_file_id"), label);
    }
}
