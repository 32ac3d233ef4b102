#include "frame/cloud_files_mgr.h"

#include "cloud/wire/file_names.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_page.h"
#include "frame/qor_sub_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

namespace {

constexpr auto kFileIdKey = "fileid";
constexpr auto kFileNameKey = "fileName";
constexpr auto kSourceKey = "csource";
constexpr auto kFileIdProperty = "File_ID";
constexpr auto kDownloadFolder = "clouddocs";
constexpr auto kUploadMethod = "uploadFileToCloudNoCache";
constexpr auto kSendToDevicesMethod = "sendFileToMyDevice";

/// A cloud file id as one folder name.
QString folderOf(const QString& fileId)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (plain.match(fileId).hasMatch())
        return fileId;
    return QString::fromLatin1(fileId.toUtf8().toHex().left(128));
}

KVelkaMainWindow* windowFor(KVelkaMainWindow* window)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (window || !application)
        return window;
    return application->currentMainWindow() ? application->currentMainWindow() : application->createMainWindow();
}

} // namespace

KVelkaCloudFilesMgr::KVelkaCloudFilesMgr(QObject* parent)
    : QObject(parent)
{
}

KVelkaCloudFilesMgr::~KVelkaCloudFilesMgr() = default;

bool KVelkaCloudFilesMgr::downloadAndOpen(const QVariantMap& info, KVelkaMainWindow* window)
{
    const QString fileId = info.value(QLatin1String(kFileIdKey)).toString();
    const QString fileName = qor::cloud::ownFileName(info.value(QLatin1String(kFileNameKey)).toString(), fileId);
    window = windowFor(window);
    if (!window || !window->centralArea())
        return false;
    const int type = KVelkaPage::pageTypeForSuffix(QFileInfo(fileName).suffix());
    if (info.value(QLatin1String(kSourceKey)).toString() == QLatin1String(kRelaySource)) {
        auto* page = qobject_cast<KVelkaQorPage*>(window->centralArea()->addPage(type));
        return page && page->startLabelRelay(info);
    }
    if (fileId.isEmpty())
        return false;
    download(fileId, fileName, window,
             [this, window = QPointer(window), fileId, type](const QString& path, const QString& error) {
                 if (!error.isEmpty()) {
                     frame_log::warning(frame_log::format("the cloud file %1 could not be opened: %2", fileId, error));
                     return;
                 }
                 if (window && window->centralArea())
                     openInPage(window->centralArea()->addPage(type), path, fileId);
             });
    return true;
}

void KVelkaCloudFilesMgr::download(const QString& fileId, const QString& fileName, QObject* context, Downloaded done)
{
    const auto failLater = [context, done](const QString& error) {
        if (context)
            QTimer::singleShot(0, context, [done, error] { done({}, error); });
    };
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application || fileId.isEmpty())
        return failLater(tr("no cloud file was named"));
    qor::lumo::GetCloudFileInfoArg argument;
    argument.fileId = fileId.toStdString();
    const QString requestId = application->cloudSvrProxy()->asyncCall(
        QStringLiteral("getCloudFileInfo"), QGenericArgument("GetCloudFileInfoArg", &argument), this,
        QStringLiteral("onFileInfo"));
    if (requestId.isEmpty())
        return failLater(tr("the cloud service cannot be asked"));
    m_downloads.insert(requestId, {context, fileId, qor::cloud::ownFileName(fileName, fileId), std::move(done)});
}

void KVelkaCloudFilesMgr::onFileInfo(bool ok, const QString& requestId, const qor::lumo::GetCloudFileInfoResult& result)
{
    const PendingDownload pending = m_downloads.take(requestId);
    if (!pending.done || !pending.context)
        return;
    if (!ok)
        return pending.done({}, tr("the cloud service cannot be reached"));
    if (result.state != 0)
        return pending.done({}, tr("the cloud has no such file"));
    KCloudUserInfo user;
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application || !application->cloudSvrProxy()->getUserInfo(user) || user.cachePath.isEmpty())
        return pending.done({}, tr("nobody is signed in"));
    const QString target =
        QDir(user.cachePath)
            .filePath(QStringLiteral("%1/%2/%3")
                          .arg(QLatin1String(kDownloadFolder), folderOf(pending.fileId), pending.fileName));
    const QString error = QDir().mkpath(QFileInfo(target).absolutePath())
                              ? qor::cloud::copyWhole(QString::fromStdString(result.path), target)
                              : tr("the folder of \"%1\" cannot be made").arg(target);
    pending.done(error.isEmpty() ? target : QString(), error);
}

KVelkaQorSubPage* KVelkaCloudFilesMgr::openInPage(KVelkaPage* page, const QString& path, const QString& fileId)
{
    if (!page || page->subPage())
        return nullptr;
    // Before the document opens: the add-on reads its cloud identity when it hears of it.
    page->setProperty(kFileIdProperty, fileId);
    if (!page->openFile(path))
        return nullptr;
    auto* document = qobject_cast<KVelkaQorSubPage*>(page->subPage());
    if (!document)
        return nullptr;
    follow(document);
    // Once the event loop turns: whoever opened it hears of it first, and a large text is laid out only then.
    QTimer::singleShot(0, document, [document] {
        document->activate(QStringLiteral("from the cloud"), true);
        if (KVelkaApplication* application = KVelkaApplication::instance(); application && document->mainWindow())
            application->bringFrontMainWindow(document->mainWindow());
    });
    return document;
}

void KVelkaCloudFilesMgr::follow(KVelkaQorSubPage* document)
{
    connect(document, &KVelkaQorSubPage::afterSave, this,
            [this, document = QPointer(document)](bool success, const QString& path) {
                if (success && document)
                    upload(document, path);
            });
}

void KVelkaCloudFilesMgr::upload(KVelkaQorSubPage* document, const QString& path)
{
    const QString fileId = document->getClouldFileInfo().value(QStringLiteral("fileId")).toString();
    KVelkaApplication* application = KVelkaApplication::instance();
    if (fileId.isEmpty() || !application)
        return;
    qor::lumo::LumoIpcArg argument;
    argument.method = kUploadMethod;
    argument.argMap = {
        {"filePath", path.toStdString()},
        {"fileName", QFileInfo(path).fileName().toStdString()},
        {"fileId", fileId.toStdString()},
        {"groupId", ""},
        {"parentId", ""},
        {"autoRename", "0"},
    };
    application->cloudSvrProxy()->asyncCall(QStringLiteral("lumoIpcCall"), QGenericArgument("LumoIpcArg", &argument),
                                            this, QStringLiteral("onUploadStarted"));
}

bool KVelkaCloudFilesMgr::sendToMyDevices(KVelkaQorSubPage* document)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!document || document->getDocPath().isEmpty() || !application)
        return false;
    qor::lumo::LumoIpcArg argument;
    argument.method = kSendToDevicesMethod;
    argument.argMap = {
        {"filePath", document->getDocPath().toStdString()},
        {"fileName", QFileInfo(document->getDocPath()).fileName().toStdString()},
        {"targetDeviceId", ""},
    };
    return !application->cloudSvrProxy()
                ->asyncCall(QStringLiteral("lumoIpcCall"), QGenericArgument("LumoIpcArg", &argument), this,
                            QStringLiteral("onSentToDevices"))
                .isEmpty();
}

void KVelkaCloudFilesMgr::onSentToDevices(bool ok, const QString&, const qor::lumo::LumoIpcResult& result)
{
    if (ok && result.state == 0)
        return;
    KVelkaApplication* application = KVelkaApplication::instance();
    auto* notice = new QMessageBox(QMessageBox::Warning, tr("Send to my device"),
                                   ok ? tr("The cloud service could not send the file to your devices.")
                                      : tr("The cloud service cannot be reached."),
                                   QMessageBox::Ok, application ? application->currentMainWindow() : nullptr);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
}

void KVelkaCloudFilesMgr::onUploadStarted(bool ok, const QString&, const qor::lumo::LumoIpcResult& result)
{
    if (!ok || result.state != 0)
        frame_log::warning(frame_log::format("a cloud document could not be uploaded (state %1)",
                                             QString::number(ok ? result.state : -1)));
}
