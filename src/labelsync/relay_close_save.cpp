#include "labelsync/document_label_sync.h"

#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "workarea/log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

namespace {

constexpr auto kBackupFolder = "cachebackup";
constexpr auto kBackupTagHead = ".ZODUREZOVI";
constexpr auto kBackupTagLength = 33;
constexpr auto kBackupTimeFormat = "yyyyMMddhhmmsszzz";
/// The longest file name that the file systems we run on take, in bytes.
constexpr auto kMaxFileNameBytes = 255;

/// The object, a child of the page, that holds the one hand-over waiting for that page's save.
constexpr auto kSaveWatchName = "relaySaveWatch";
constexpr auto kWatchKey = "relayKey";
constexpr auto kWatchFileName = "relayFileName";

QObject* saveWatchOf(KVelkaQorSubPage* page)
{
    return page->findChild<QObject*>(QLatin1String(kSaveWatchName), Qt::FindDirectChildrenOnly);
}

void takeDown(KVelkaQorSubPage* page, QObject* watch)
{
    QObject::disconnect(page, nullptr, watch, nullptr);
    watch->setObjectName({});
    watch->deleteLater();
}

/// Closes a page that another device takes over: the frame lets such a close past a locked tab.
void closeForRelay(KVelkaSubPage* page, bool force)
{
    page->setCloseMode(KVelkaSubPage::CloseModeRelay);
    if (force)
        page->setForceClose(true);
    page->tryClose();
}

/// `name` cut at a character boundary so that its UTF-8 form takes at most `bytes` bytes.
QString fitUtf8(const QString& name, int bytes)
{
    QString result = name;
    while (!result.isEmpty() && result.toUtf8().size() > bytes) {
        result.chop(1);
        if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
            result.chop(1);
    }
    return result;
}

} // namespace

void KDocumentLabelSync::callSaveFile(KVelkaQorSubPage* page, const QString& pathToSave)
{
    if (!page)
        return;
    logInfo("%1 call", "KDocumentLabelSync::callSaveFile");
    QPointer<KVelkaQorSubPage> guard(page);
    page->klumodlgCall(QStringLiteral("saveFile"),
                       {{QStringLiteral("crtPath"), page->getDocPath()}, {QStringLiteral("pathToSave"), pathToSave}},
                       [this, guard](const QMap<QString, QString>& result) {
                           if (guard && result.value(QStringLiteral("result")) != QLatin1String("ok"))
                               saveFailed(guard);
                       });
}

void KDocumentLabelSync::callCloseFile(KVelkaSubPage* page)
{
    if (!page)
        return;
    auto* document = qobject_cast<KVelkaQorSubPage*>(page);
    if (document && page->widgetType() == KVelkaPluginWidget::pagePdf) {
        page->setCloseMode(KVelkaSubPage::CloseModeRelay);
        document->klumodlgCall(QStringLiteral("closeFile"), {{QStringLiteral("pathToClose"), document->getDocPath()}});
        return;
    }
    closeForRelay(page, /*force=*/true);
}

QString KDocumentLabelSync::makeBackupPath(const QString& fileName)
{
    constexpr auto kName = "KDocumentLabelSync::makeBackupPath";
    const KCoreApplication* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy) {
        logInfo("%1 velkaApp is null", kName);
        return {};
    }
    KCloudUserInfo info;
    proxy->getUserInfo(info);
    if (info.cachePath.isEmpty()) {
        logInfo("%1 empty cache path", kName);
        return {};
    }
    const QString folder = QDir(info.cachePath).filePath(QLatin1String(kBackupFolder));
    if (!QDir().mkpath(folder)) {
        logInfo("%1 cannot create %2", kName, folder);
        return {};
    }

    const QString tag =
        (QLatin1String(kBackupTagHead) + QUuid::createUuid().toString(QUuid::Id128).toUpper()).left(kBackupTagLength);
    const QString time = QDateTime::currentDateTime().toString(QLatin1String(kBackupTimeFormat));
    const QString suffix = QFileInfo(fileName).suffix();
    const QString tail = QStringLiteral("%1.%2.%3").arg(tag, time, suffix);
    // The document's own name gives way, so that the tag, the time and the suffix always stay whole.
    const QString name = fitUtf8(fileName, kMaxFileNameBytes - tail.toUtf8().size()) + tail;
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

QString KDocumentLabelSync::getBackupSourcePath(KVelkaQorSubPage* page)
{
    if (!page)
        return {};
    const KBackupCenterHelper::BKFileInfo_tag info = page->getBackupFileInfo();
    if (info.path.isEmpty() || info.suffix.isEmpty())
        return {};
    const QFileInfo file(info.path);
    return file.absolutePath() + QDir::separator() + file.completeBaseName() + '.' + info.suffix;
}

void KDocumentLabelSync::doUploadLocalFile(KVelkaQorSubPage* page)
{
    if (!page)
        return;
    logInfo("%1 call", "KDocumentLabelSync::doUploadLocalFile");
    const QString uuid = makeFileUuid(page->widgetType(), page);
    const QString path = page->getDocPath();
    closeForRelay(page, /*force=*/false);
    uploadLocalFile(path, uuid);
}

void KDocumentLabelSync::watchSave(KVelkaQorSubPage* page, const QString& key, SaveWatch mode)
{
    static constexpr auto kName = "KDocumentLabelSync::watchSave";
    delete saveWatchOf(page);
    auto* watch = new QObject(page);
    watch->setObjectName(QLatin1String(kSaveWatchName));
    watch->setProperty(kWatchKey, key);
    watch->setProperty(kWatchFileName, m_uploadConfs.value(key).fileName);

    connect(page, &KVelkaQorSubPage::afterSave, watch, [this, page, watch, mode](bool success, const QString& path) {
        if (!success) {
            saveFailed(page);
            return;
        }
        if (mode != SaveWatch::UploadAfterSave)
            return;
        takeDown(page, watch);
        logInfo("%1 saved to %2", kName, path);
        doUploadLocalFile(page);
    });
    if (mode == SaveWatch::UploadAfterSave)
        return;
    connect(page, &KVelkaQorSubPage::dirtyChanged, watch, [this, page, watch, mode] {
        if (page->isDirty())
            return;
        logInfo("%1 clean", kName);
        takeDown(page, watch);
        if (mode == SaveWatch::UploadWhenClean)
            doUploadLocalFile(page);
        else
            closeForRelay(page, /*force=*/false);
    });
}

void KDocumentLabelSync::saveFailed(KVelkaQorSubPage* page)
{
    QObject* watch = saveWatchOf(page);
    if (!watch)
        return;
    const QString key = watch->property(kWatchKey).toString();
    const QString fileName = watch->property(kWatchFileName).toString();
    takeDown(page, watch);
    logInfo("%1 the save failed; %2 stays open here", "KDocumentLabelSync::saveFailed", page->getDocPath());
    failHandOver(key, fileName.isEmpty() ? page->windowTitle() : fileName);
}

void KDocumentLabelSync::saveCloudDocumentAndClose(KVelkaQorSubPage* page, const QString& fileId)
{
    // An unchanged document never reports itself clean, so it would wait for ever.
    if (!page->isDirty()) {
        closeForRelay(page, /*force=*/false);
        return;
    }
    watchSave(page, fileId, SaveWatch::CloseWhenClean);
    if (!page->docSave())
        saveFailed(page);
}

void KDocumentLabelSync::failHandOver(const QString& key, const QString& fileName)
{
    // Queued: the other device hears of the failure after the answer that took the request on.
    QTimer::singleShot(0, this, [this, key, fileName] {
        if (!m_relayTasks.contains(key))
            return;
        sendUploadFileMsg(QStringLiteral("upload_file_fail"), m_relayTasks.take(key), fileName, 0,
                          QStringLiteral("other"), {}, QStringLiteral("0"));
    });
}
