#include "labelsync/document_label_sync.h"

#include "labelsync/label_sync_internal.h"
#include "softbus/business/cloud_call.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/browser_sub_page.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "uikit/cloud_svr_proxy.h"

#include <QCoreApplication>

namespace {

using W = KVelkaPluginWidget;

constexpr auto kMessageKey = "fileLabelMessageNotice";
constexpr auto kDeviceStatusKey = "softBussDeviceStatusNotice";
constexpr auto kOpen = "open";
constexpr auto kClose = "close";
constexpr auto kTitle = "title";
constexpr auto kCloudFileId = "cloud_file_id";
constexpr auto kFileIdKey = "fileId";

bool hasCloudService()
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    return application && application->cloudSvrProxy();
}

/// The text after the last path separator; the whole text when it has none.
QString fileNamePart(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/// 3 for web documents; otherwise 2 for a cloud file, 1 for a local one.
double labelType(int pageType, const QString& fileId)
{
    if (pageType == W::pageBrowser || pageType == W::pagePavoPreview)
        return 3;
    return fileId.isEmpty() ? 1 : 2;
}

QString pageSuffix(int pageType)
{
    switch (pageType) {
    case W::pageQor:
        return QStringLiteral(".docx");
    case W::pageVek:
        return QStringLiteral(".xlsx");
    case W::pageDax:
        return QStringLiteral(".pptx");
    case W::pagePdf:
        return QStringLiteral(".pdf");
    case W::pageOfd:
        return QStringLiteral(".ofd");
    default:
        return {};
    }
}

QString cloudFileId(KVelkaQorSubPage* page)
{
    return page->getClouldFileInfo().value(kFileIdKey).toString();
}

void logLabel(const char* name, const KFileLabel& label)
{
    logInfo("%1 uuid: %2, fileId: %3, name: %4", name, label.uuid, label.fileId, label.name);
}

bool logReply(const char* name, bool ok, const qor::lumo::LumoIpcResult& result)
{
    if (ok && result.state == 0) {
        logInfo("%1 succeed", name);
        return true;
    }
    logInfo("%1 bOk: %2 result.state:%3", name, ok, result.state);
    return false;
}

} // namespace

KDocumentLabelSync::KDocumentLabelSync()
{
    constexpr auto kPollInterval = std::chrono::milliseconds(500);
    m_pollTimer.setInterval(kPollInterval);
}

KDocumentLabelSync::~KDocumentLabelSync()
{
    m_pollTimer.stop();
}

KDocumentLabelSync* KDocumentLabelSync::instance()
{
    static KDocumentLabelSync* const sync = [] {
        static KDocumentLabelSync object;
        qRegisterMetaType<KFileLabel>("KFileLabel");
        return &object;
    }();
    return sync;
}

void KDocumentLabelSync::init()
{
    constexpr auto kName = "KDocumentLabelSync::init";
    if (m_initialized)
        return;
    m_initialized = true;
    logInfo("%1 call", kName);
    if (!LabelSync::isFileLabelSyncEnabled()) {
        logInfo("%1 label relay disable", kName);
        return;
    }
    connect(this, &KDocumentLabelSync::sigFileLabelMessageNotice, this, &KDocumentLabelSync::onFileLabelMessageNotice);
    connect(&m_pollTimer, &QTimer::timeout, this, &KDocumentLabelSync::onTimerEvent);
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application)
        return;
    connect(application, &KVelkaApplication::mainWindowAdded, this, &KDocumentLabelSync::onMainWindowAdded);
    if (KCloudSvrProxy* proxy = application->cloudSvrProxy()) {
        connect(proxy->lumoEventObject(), &KLumoEventObject::signal_broadcast, this,
                &KDocumentLabelSync::onNotifyBroadcast);
        connect(proxy, &KCloudSvrProxy::notifyRecentFileStateChanged, this,
                &KDocumentLabelSync::onRecentFileCloudStateChanged);
    }
    for (KVelkaMainWindow* window : application->mainWindows())
        connectMainWindow(window);
}

bool KDocumentLabelSync::onMainWindowAdded(KVelkaMainWindow* window)
{
    return connectMainWindow(window);
}

bool KDocumentLabelSync::connectMainWindow(KVelkaMainWindow* window)
{
    KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
    KVelkaSubPages* subPages = area ? area->subPages() : nullptr;
    if (!subPages)
        return false;
    connect(subPages, &KVelkaSubPages::subPageAdded, this, &KDocumentLabelSync::onSubPageAdd, Qt::UniqueConnection);
    connect(subPages, &KVelkaSubPages::subPageRemoved, this, &KDocumentLabelSync::onSubPageRemoved,
            Qt::UniqueConnection);
    return true;
}

bool KDocumentLabelSync::isDocumentPage(int pageType)
{
    return KCrossTerminalUtil::isValidWorkAreaDocItem(pageType);
}

QString KDocumentLabelSync::getFileFormat(int pageType)
{
    return KCrossTerminalUtil::pageTypeName(pageType);
}

QString KDocumentLabelSync::webFileFormat(const QString& letter)
{
    static const QMap<QString, QString> formats{
        {"d", "datagrid"},   {"s", "vek"},     {"w", "writer"},   {"p", "ppt"},   {"f", "pdf"},
        {"b", "whiteboard"}, {"o", "outline"}, {"k", "websheet"}, {"i", "image"},
    };
    return formats.value(letter, QStringLiteral("unknown"));
}

QString KDocumentLabelSync::makeFileUuid(int pageType, KVelkaSubPage* page)
{
    return getFileFormat(pageType) + '_' + QString::number(QCoreApplication::applicationPid()) + '_'
           + QString::number(reinterpret_cast<qint64>(page));
}

QString KDocumentLabelSync::getFileUuid(KVelkaSubPage* page) const
{
    if (auto* sender = qobject_cast<KVelkaQorSubPage*>(this->sender()))
        page = sender;
    return page ? makeFileUuid(page->widgetType(), page) : QString();
}

QString KDocumentLabelSync::buildFileName(KVelkaSubPage* page, const QString& path)
{
    if (!page)
        return path;
    QString name = fileNamePart(path);
    const int dot = name.lastIndexOf('.');
    if (dot >= 0 && dot < name.size() - 1)
        return name;
    return name + pageSuffix(page->widgetType());
}

bool KDocumentLabelSync::onSubPageAdd(KVelkaSubPage* page)
{
    constexpr auto kName = "KDocumentLabelSync::onSubPageAdd";
    if (!page)
        return false;
    emit sigAddSubPage(page);
    m_trackedPages.insert(page, page);
    if (!page->isVisible())
        return false;
    const int pageType = page->widgetType();
    KQuanbyDrawUtil::handleQuanbyDrawEntryPlugin(pageType);
    if (!isDocumentPage(pageType) || KVelkaWorkAreaHelper::isPrintTempDocument(page))
        return false;
    if (pageType == W::pagePavoPreview) {
        logInfo("%1 pagePavoPreview", kName);
        // By signature: only the pages of web-document previews have it.
        connect(page->page(), SIGNAL(webFileReady(QMap<QString, QString>)), this,
                SLOT(onDocsPreviewLoadFinished(QMap<QString, QString>)), Qt::UniqueConnection);
        return true;
    }
    KFileLabel label;
    label.name = fileNamePart(page->windowTitle());
    label.format = getFileFormat(pageType);
    label.uuid = makeFileUuid(pageType, page);
    if (auto* browser = qobject_cast<KVelkaBrowserSubPage*>(page)) {
        followWebFile(browser, label);
        return true;
    }
    followTitle(page);
    if (auto* document = qobject_cast<KVelkaQorSubPage*>(page)) {
        label.name = buildFileName(page, label.name);
        label.fileId = cloudFileId(document);
        connect(document, &KVelkaQorSubPage::sigCloudFileStateChanged, this,
                &KDocumentLabelSync::onCloudFileStateChanged, Qt::UniqueConnection);
    }
    label.type = labelType(pageType, label.fileId);
    logLabel(kName, label);
    updateDocumentLabelStatus(kOpen, label);
    return true;
}

void KDocumentLabelSync::followTitle(KVelkaSubPage* page)
{
    connect(page, &KVelkaSubPage::windowTitleChanged, this, &KDocumentLabelSync::onSubPageWindowTitleChanged,
            Qt::UniqueConnection);
}

void KDocumentLabelSync::followWebFile(KVelkaBrowserSubPage* page, const KFileLabel& label)
{
    // A browser tab is labelled once its page says which web document it shows, and again whenever it says so;
    // announced a second time, the tab still sends one label for each report.
    disconnect(page, &KVelkaBrowserSubPage::webFileReady, this, nullptr);
    const QPointer<KVelkaBrowserSubPage> guard(page);
    connect(page, &KVelkaBrowserSubPage::webFileReady, this, [this, guard, label](const QMap<QString, QString>& info) {
        if (guard)
            announceWebFile(guard, label, info, "KDocumentLabelSync::onSubPageAdd");
    });
}

void KDocumentLabelSync::announceWebFile(KVelkaSubPage* page, KFileLabel label, const QMap<QString, QString>& info,
                                         const char* name)
{
    followTitle(page);
    label.fileId = info.value(kFileIdKey);
    label.type = labelType(page->widgetType(), label.fileId);
    label.uuid = makeFileUuid(page->widgetType(), page);
    label.name = info.value("fileName");
    label.format = webFileFormat(info.value("fileType"));
    // Others read the name and its suffix from the page.
    const int dot = label.name.lastIndexOf('.');
    page->setProperty("webFileName", label.name);
    page->setProperty("webSuffix", dot < 0 ? QString() : label.name.mid(dot + 1));
    logLabel(name, label);
    updateDocumentLabelStatus(kOpen, label);
}

void KDocumentLabelSync::onDocsPreviewLoadFinished(const QMap<QString, QString>& info)
{
    constexpr auto kName = "KDocumentLabelSync::onDocsPreviewLoadFinished";
    auto* page = qobject_cast<KVelkaPage*>(sender());
    if (!page) {
        logInfo("%1 page is null", kName);
        return;
    }
    KVelkaSubPage* subPage = page->subPage();
    if (!subPage) {
        logInfo("%1 subPage is null", kName);
        return;
    }
    announceWebFile(subPage, {}, info, kName);
}

bool KDocumentLabelSync::onSubPageWindowTitleChanged(const QString&)
{
    auto* page = qobject_cast<KVelkaSubPage*>(sender());
    if (!page || !isDocumentPage(page->widgetType()))
        return false;
    QString name = page->windowTitle();
    if (qobject_cast<KVelkaQorSubPage*>(page))
        name = buildFileName(page, name);
    KFileLabel label;
    label.uuid = makeFileUuid(page->widgetType(), page);
    label.name = name;
    logInfo("%1 uuid: %2, fileName: %3", "KDocumentLabelSync::onSubPageWindowTitleChanged", label.uuid, name);
    updateDocumentLabelStatus(kTitle, label);
    return true;
}

void KDocumentLabelSync::onCloudFileStateChanged(const QMap<QString, QString>& info)
{
    auto* page = qobject_cast<KVelkaQorSubPage*>(sender());
    if (!page || !isDocumentPage(page->widgetType()))
        return;
    KFileLabel label;
    label.fileId = info.value(kFileIdKey);
    if (label.fileId.isEmpty())
        return;
    label.type = labelType(page->widgetType(), label.fileId);
    label.uuid = makeFileUuid(page->widgetType(), page);
    logInfo("%1 uuid: %2 fileId: %3", "KDocumentLabelSync::onCloudFileStateChanged", label.uuid, label.fileId);
    updateDocumentLabelStatus(kCloudFileId, label);
}

bool KDocumentLabelSync::onSubPageRemoved(KVelkaSubPage* page)
{
    if (!page)
        return false;
    emit sigRemoveSubPage(page);
    const auto tracked = m_trackedPages.find(page);
    if (tracked == m_trackedPages.end() || tracked.value() != page) {
        logInfo("%1 subPage is null", "KDocumentLabelSync::onSubPageRemoved");
        return false;
    }
    m_trackedPages.erase(tracked);
    if (!isDocumentPage(page->widgetType()))
        return false;
    if (auto* document = qobject_cast<KVelkaQorSubPage*>(page))
        disconnect(document, &KVelkaQorSubPage::sigCloudFileStateChanged, this,
                   &KDocumentLabelSync::onCloudFileStateChanged);
    disconnect(page, &KVelkaSubPage::windowTitleChanged, this, &KDocumentLabelSync::onSubPageWindowTitleChanged);
    KFileLabel label;
    label.uuid = makeFileUuid(page->widgetType(), page);
    updateDocumentLabelStatus(kClose, label);
    return true;
}

void KDocumentLabelSync::onGetAllLabels()
{
    LabelSync::findSubPage([this](KVelkaSubPage* page) {
        const int pageType = page->widgetType();
        if (!isDocumentPage(pageType))
            return false;
        KFileLabel label;
        label.name = fileNamePart(page->windowTitle());
        label.format = getFileFormat(pageType);
        label.uuid = makeFileUuid(pageType, page);
        if (auto* document = qobject_cast<KVelkaQorSubPage*>(page)) {
            label.fileId = cloudFileId(document);
            label.name = buildFileName(page, label.name);
        } else {
            label.fileId = LabelSync::callPageMethod(page->page(), "getWorkAreaRecoverUrl");
            if (label.fileId.isEmpty())
                label.fileId = LabelSync::callPageMethod(page->page(), "startupUrl");
        }
        label.type = labelType(pageType, label.fileId);
        // A page opened before the labels were followed gets its "close" too, now that it is announced.
        m_trackedPages.insert(page, page);
        updateDocumentLabelStatus(kOpen, label);
        return false;
    });
}

bool KDocumentLabelSync::updateDocumentLabelStatus(const QString& cmd, const KFileLabel& label)
{
    if (!hasCloudService()) {
        logInfo("%1 velkaApp is null", "KDocumentLabelSync::updateDocumentLabelStatus");
        return false;
    }
    SoftBus::Business::callCloudService("updateFileLabelStatus",
                                        {{"cmd", qStringToStdString(cmd)},
                                         {"fileType", std::to_string(qint64(label.type))},
                                         {"fileId", qStringToStdString(label.fileId)},
                                         {"uuid", qStringToStdString(label.uuid)},
                                         {"name", qStringToStdString(label.name)},
                                         {"format", qStringToStdString(label.format)},
                                         {"pid", std::to_string(QCoreApplication::applicationPid())}},
                                        this, "onUpdateFileLabelStatus");
    if (cmd == QLatin1String(kTitle) || cmd == QLatin1String(kOpen) || cmd == QLatin1String(kCloudFileId))
        emit sigFileLabelInfoUpdate(label);
    return true;
}

bool KDocumentLabelSync::sendFileLabelOnlineMsg(const QString& appId, const QString& userId, const QString& deviceId,
                                                const QString& data, QObject* receiver, const QString& slot)
{
    if (!hasCloudService()) {
        logInfo("%1 velkaApp is null", "KDocumentLabelSync::sendFileLabelOnlineMsg");
        return false;
    }
    // Callers that the frame asks tell it whether the message went.
    return !SoftBus::Business::callCloudService("sendFileLabelOnlineMsg",
                                                {{"app_id", qStringToStdString(appId)},
                                                 {"user_id", qStringToStdString(userId)},
                                                 {"device_id", qStringToStdString(deviceId)},
                                                 {"data", qStringToStdString(data)}},
                                                receiver ? receiver : this,
                                                slot.isEmpty() ? QStringLiteral("onSendFileLabelOnlineMsg") : slot)
                .isEmpty();
}

bool KDocumentLabelSync::onUpdateFileLabelStatus(bool ok, const QString&, const LumoIpcResult& result)
{
    return logReply("KDocumentLabelSync::onUpdateFileLabelStatus", ok, result);
}

bool KDocumentLabelSync::onSendFileLabelOnlineMsg(bool ok, const QString&, const LumoIpcResult& result)
{
    return logReply("KDocumentLabelSync::onSendFileLabelOnlineMsg", ok, result);
}

bool KDocumentLabelSync::onNotifyBroadcast(const QString& text)
{
    return LabelSync::forEachBroadcastItem(text, [this](const QString& key, const QString& value) {
        if (key.compare(QLatin1String(kMessageKey), Qt::CaseInsensitive) == 0)
            emit sigFileLabelMessageNotice(value);
        else if (key.compare(QLatin1String(kDeviceStatusKey), Qt::CaseInsensitive) == 0)
            emit sigSoftBussDeviceStatusNotice(value);
    });
}
