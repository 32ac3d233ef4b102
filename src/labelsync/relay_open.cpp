#include "bubbles/relay_bubble_mgr.h"
#include "labelsync/document_label_sync.h"
#include "labelsync/web_document_address.h"
#include "labelsync/work_area_label_sync.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_files_mgr.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "manager/telemetry.h"
#include "runtime/product.h"
#include "softbus/business/cloud_call.h"
#include "uikit/content_dialog.h"
#include "uikit/lite_style.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

namespace {

constexpr auto kLocalFile = 1;
constexpr auto kWebDocument = 3;
/// The oldest version of "sync_file_tag" with which a device hands over a local file.
constexpr auto kHandOverVersion = 2;
constexpr auto kSyncFileTagAbility = "sync_file_tag";

constexpr auto kRelaySource = "workarea_relay";
constexpr auto kOpenSource = "workarea_open";
constexpr auto kCommandLineSource = "vireo_relay";
constexpr auto kWebServer = "pavoHttpsServer";

constexpr auto kDialogIcon = KLiteContentDlg::WarningIcon;

int ftypeNumber(const QString& ftype)
{
    return ftype.toInt();
}

/// Whether local documents may be relayed here: the setting as the first relay found it, for the whole run.
bool isLocalRelayAllowed()
{
    static const bool allowed = KWorkAreaLabelSync::isLocalLabelSyncEnabled();
    return allowed;
}

QWidget* dialogParent()
{
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    return area ? area->getMainWindow() : nullptr;
}

/// Runs a message dialog and answers whether it was accepted. The dialog is held behind a guard: whatever takes
/// its parent down while it runs takes the dialog too, and a dialog that vanished counts as cancelled.
bool runDialog(const QString& title, const QString& content, const QSize& frameSize, bool withCancel)
{
    QPointer<KLiteContentDlg> dialog = new KLiteContentDlg(dialogParent(), kDialogIcon);
    dialog->setTitle(title);
    dialog->setContent(content);
    if (frameSize.isValid())
        dialog->setCustomFrameSize(KLiteStyle::dpiScaledSize(frameSize));
    dialog->setButtonText(KLiteContentDlg::ConfirmButton, KWorkAreaLabelSync::tr("ok"));
    if (withCancel)
        dialog->setButtonText(KLiteContentDlg::CancelButton, KWorkAreaLabelSync::tr("cancel"));
    else
        dialog->setButtonVisible(KLiteContentDlg::CancelButton, false);
    const int result = dialog->exec();
    if (!dialog)
        return false;
    delete dialog.data();
    return result == QDialog::Accepted;
}

QString withoutLeadingMarker(const QString& name)
{
    const QStringList markers{QRegularExpression::escape(KWorkAreaLabelSync::tr("[Shared]")),
                              QRegularExpression::escape(KWorkAreaLabelSync::tr("[Read-only]")),
                              QRegularExpression::escape(KWorkAreaLabelSync::tr("[Historical version]"))};
    QString result = name;
    return result.remove(QRegularExpression(QStringLiteral("^(%1)").arg(markers.join('|'))));
}

void postRelayEvent(const QString& name, const QHash<QString, QString>& values = {})
{
    KVelkaWorkAreaHelper::postGeneralEvent(name, values);
}

} // namespace

QString webDocumentAddress(const QString& server, const QString& fileId)
{
    if (server.isEmpty())
        return {};
    const QUrl base(server);
    const QUrl address(server + fileId);
    if (!address.isValid() || address.scheme() != base.scheme() || address.host() != base.host()
        || address.port() != base.port() || !address.userInfo().isEmpty())
        return {};
    return server + fileId;
}

bool KWorkAreaLabelSync::openUrlPage(const QString& url)
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = application ? application->currentMainWindow() : nullptr;
    KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
    if (url.isEmpty() || !area)
        return false;
    KVelkaPage* page = area->addPage(KVelkaPluginWidget::pageBrowser, url);
    if (page)
        area->setCurrentPage(page);
    return page != nullptr;
}

bool KWorkAreaLabelSync::openSoftbussDeviceTag(const KLabelSyncDevice& device, const QString& uuid,
                                               const QString& fileId, const QString& ftype, const QString& name,
                                               const QString& source)
{
    constexpr auto kName = "KWorkAreaLabelSync::openSoftbussDeviceTag";
    postRelayEvent(QStringLiteral("soven_label_startrelay"), {{QStringLiteral("type"), ftype}});
    auto* application = KVelkaApplication::instance();
    if (!application || !application->cloudFilesMgr() || !application->cloudSvrProxy()) {
        logInfo(kAddOnLog, "%1: velkaApp is null", kName);
        reportRelayFailed(ftype, QStringLiteral("other"));
        return false;
    }
    if (isRelaying()) {
        KVelkaWorkAreaHelper::showToast(application->currentMainWindow(),
                                        tr("loading other documents, please try again later."));
        reportRelayFailed(ftype, QStringLiteral("relaying"));
        return false;
    }
    if (!isLocalRelayAllowed() && ftypeNumber(ftype) == kLocalFile) {
        showRalayDocFailedDlg();
        reportRelayFailed(ftype, QStringLiteral("local_nonsupport"));
        return false;
    }
    QString workAreaId;
    QString itemId;
    if (!fileId.isEmpty() && isFileOpened(fileId, &workAreaId, &itemId)) {
        logInfo(kAddOnLog, "%1: file opened", kName);
        if (KVelkaMainWindow* window = application->currentMainWindow())
            KVelkaWorkAreaFace::activeWorkareaItem(workAreaId, itemId, window, /*isNewMainWindow=*/false);
        reportRelayFailed(ftype, QStringLiteral("already_open"));
        return false;
    }

    m_relayRequest.appId = device.appId;
    m_relayRequest.userId = device.userId;
    m_relayRequest.deviceId = device.deviceId;
    m_relayRequest.deviceName = device.deviceName;
    m_relayRequest.uuid = uuid;
    m_relayRequest.fileId = fileId;
    m_relayRequest.ftype = ftype;
    m_relayRequest.name = getRelayFileName(name);
    m_relayRequest.source = source;

    if (ftypeNumber(ftype) == kLocalFile) {
        if (localDocRelayHandle(device, m_relayRequest))
            return true;
        reportRelayFailed(ftype, QStringLiteral("ability_nonsupport"));
        return false;
    }
    if (onlineDocRelayHandle(fileId))
        return true;
    reportRelayFailed(ftype, QStringLiteral("other"));
    return false;
}

bool KWorkAreaLabelSync::localDocRelayHandle(const KLabelSyncDevice& device, const KLabelSyncTag& request)
{
    constexpr auto kName = "KWorkAreaLabelSync::localDocRelayHandle";
    const int version = device.abilities.value(kSyncFileTagAbility, 1);
    logInfo(kAddOnLog, "%1: deviceId: %2, support sync_file_tag version: %3", kName, request.deviceId, version);
    if (version >= kHandOverVersion)
        return openRelayDoc(kRelaySource, request);

    logInfo(kAddOnLog, "%1: not support sync_file_tag version:%2", kName, version);
    postRelayEvent(QStringLiteral("soven_label_failedshow"));
    runDialog(tr("get document failed"),
              tr("get document failed, document can be accessed after document uploaded in device %1.")
                  .arg(device.deviceName),
              QSize(428, 180), /*withCancel=*/false);
    return false;
}

bool KWorkAreaLabelSync::onlineDocRelayHandle(const QString& fileId)
{
    constexpr auto kName = "KWorkAreaLabelSync::onlineDocRelayHandle";
    const int count = getFileTagCount(fileId);
    if (count > 1) {
        logInfo(kAddOnLog, "%1: OpenCount:%2", kName, count);
        reportRelayOpenDoc(m_relayRequest.ftype, QStringLiteral("multiple_doc"));
        return openRelayDoc(kOpenSource, m_relayRequest);
    }
    if (ftypeNumber(m_relayRequest.ftype) == kWebDocument) {
        reportRelayOpenDoc(m_relayRequest.ftype, QStringLiteral("web_doc"));
        return openRelayDoc(kOpenSource, m_relayRequest);
    }

    const QString requestId =
        SoftBus::Business::callCloudService("batchQueryFilesTags",
                                            {{"userId", qStringToStdString(KVelkaWorkAreaHelper::getLoginUserId())},
                                             {"tagId", "1"},
                                             {"fileIds", qStringToStdString(fileId)},
                                             {"timeout", "3000"}},
                                            this, QStringLiteral("onQueryFilesTagsCallBack"));
    logWarning(kAddOnLog, "%1: requestId:%2", kName, requestId);
    if (requestId.isEmpty())
        return false;
    m_queryFilesTagsRequests.insert(requestId, m_relayRequest);
    return true;
}

bool KWorkAreaLabelSync::onQueryFilesTagsCallBack(bool ok, const QString& requestId, const LumoIpcResult& result)
{
    if (!m_queryFilesTagsRequests.contains(requestId)) {
        reportRelayFailed(m_relayRequest.ftype, QStringLiteral("request_fail"));
        logInfo(kAddOnLog, "%1: notFind requestId:%2", "KWorkAreaLabelSync::onQueryFilesTagsCallBack", requestId);
        return false;
    }
    // The reply belongs to the relay that asked, not to whichever one was started since.
    const KLabelSyncTag request = m_queryFilesTagsRequests.take(requestId);

    if (ok && result.state == 0) {
        if (!KVelkaWorkAreaHelper::isFileOpenInTagResponse(request.fileId, result.resultMap))
            return openRelayDoc(kRelaySource, request);
        reportRelayOpenDoc(request.ftype, QStringLiteral("collaboration"));
        return openRelayDoc(kOpenSource, request);
    }

    postRelayEvent(QStringLiteral("workspace_ralaydoc_abnormalshow"));
    const bool accepted = runDialog(tr("Failed to get device document progress"),
                                    tr("The latest document content of the device cannot be obtained,Do you want to "
                                       "load the latest document version?"),
                                    QSize(), /*withCancel=*/true);
    if (accepted) {
        reportRelayOpenDoc(request.ftype, QStringLiteral("load_latest"));
        openRelayDoc(kOpenSource, request);
    } else {
        reportRelayFailed(request.ftype, QStringLiteral("query_file_fail"));
    }
    return true;
}

bool KWorkAreaLabelSync::openRelayDoc(const QString& openSource, const KLabelSyncTag& request)
{
    if (ftypeNumber(request.ftype) == kWebDocument) {
        const QString url = QUrl::fromPercentEncoding(request.fileId.toUtf8());
        if (url.startsWith(QLatin1String("https"))) {
            openUrlPage(url);
            return true;
        }

        const QString address = webDocumentAddress(plx::product::serverUrl(kWebServer), request.fileId);
        if (address.isEmpty())
            logInfo(kAddOnLog, "%1: no web-document address for %2", "KWorkAreaLabelSync::openRelayDoc",
                    request.fileId);
        // The other device closes its copy only when this one holds the document now.
        if (!address.isEmpty() && openUrlPage(address)) {
            const QVariantMap params{
                {QStringLiteral("fileid"), request.fileId}, {QStringLiteral("ftype"), request.ftype.toDouble()},
                {QStringLiteral("uuid"), request.uuid},     {QStringLiteral("appId"), request.appId},
                {QStringLiteral("userId"), request.userId}, {QStringLiteral("deviceId"), request.deviceId}};
            KDocumentLabelSync::instance()->requestRelayCloseFile(QStringLiteral("close_file"), params, nullptr, {},
                                                                  {});
        }
        return true;
    }

    if (request.source == QLatin1String(kCommandLineSource))
        postManuRelaySingleDocs(false, QStringLiteral("1"));
    const QVariantMap download{{QStringLiteral("appId"), request.appId},
                               {QStringLiteral("userId"), request.userId},
                               {QStringLiteral("deviceId"), request.deviceId},
                               {QStringLiteral("deviceName"), request.deviceName},
                               {QStringLiteral("uuid"), request.uuid},
                               {QStringLiteral("ftype"), request.ftype},
                               {QStringLiteral("fileid"), request.fileId},
                               {QStringLiteral("fileName"), withoutLeadingMarker(request.name)},
                               {QStringLiteral("csource"), openSource},
                               {QStringLiteral("source"), openSource},
                               {QStringLiteral("relayBrand"), request.source}};
    auto* application = KVelkaApplication::instance();
    if (application && application->cloudFilesMgr())
        application->cloudFilesMgr()->downloadAndOpen(download, nullptr);
    return true;
}

void KWorkAreaLabelSync::showRalayDocFailedDlg()
{
    logInfo(kAddOnLog, "%1", "KWorkAreaLabelSync::showRalayDocFailedDlg");
    postRelayEvent(QStringLiteral("workspace_ralaydoc_localdocshow"));
    runDialog(tr("document is not synced"),
              tr("document not uploaded to cloud space,can be accessed across devices after the corresponding device "
                 "is uploaded"),
              QSize(428, 200), /*withCancel=*/false);
}

void KWorkAreaLabelSync::reportRelayFailed(const QString& ftype, const QString& code)
{
    postRelayEvent(QStringLiteral("soven_label_failed"), {{QStringLiteral("code"), code},
                                                          {QStringLiteral("type"), ftype},
                                                          {QStringLiteral("sovenversion"), QStringLiteral("2")}});
}

void KWorkAreaLabelSync::reportRelayOpenDoc(const QString& ftype, const QString& code)
{
    postRelayEvent(QStringLiteral("soven_label_opendoc"),
                   {{QStringLiteral("code"), code}, {QStringLiteral("type"), ftype}});
}

void KWorkAreaLabelSync::onFileLabelRelayResultNotice(const QString& infoJson)
{
    constexpr auto kName = "KWorkAreaLabelSync::onFileLabelRelayResultNotice";
    logInfo("%1 : infoJson: %2", kName, infoJson);
    if (KCrossTerminalUtil::isVireoDevice()) {
        logInfo("%1 : vireo device", kName);
        return;
    }
    KVelkaRelayBubbleMgr::instance()->relayFileResultHandle(infoJson);
}
