#include "frame/application.h"

#include "frame/backup_manager.h"
#include "frame/browser_sub_page.h"
#include "frame/central_area.h"
#include "frame/cloud_files_mgr.h"
#include "frame/collect_info.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "frame/frame_log.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/recent_file_proxy.h"
#include "frame/resource_manager.h"
#include "frame/startup.h"
#include "frame/sub_page.h"
#include "frame/sync_settings_store.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/thumbnail_mgr.h"
#include "frame/work_area_manager_proxy.h"
#include "runtime/dirs.h"

#include <QDir>
#include <QWindow>

#include <exception>

namespace {

constexpr auto kBackupFolder = "backup";
constexpr auto kSyncFolder = "sync";

QString homePath(const char* relative)
{
    return QDir(plx::dirs::dedivoHome()).filePath(QString::fromLatin1(relative));
}

QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

/// A fatal message or an exception nobody caught ends the process; the add-on first saves what it can.
void onFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        if (auto* app = KVelkaApplication::instance())
            app->notifyCrash();
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

[[noreturn]] void onTerminate()
{
    if (auto* app = KVelkaApplication::instance())
        app->notifyCrash();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

struct KVelkaApplication::Private
{
    KVelkaStartup* startup = nullptr;
    KVelkaBackupManager* backup = nullptr;
    KVelkaWorkAreaManagerProxy* proxy = nullptr;
    KVelkaCrossTerminalPanelProxy* panel = nullptr;
    KVelkaOpenFileSourceInfoCollectMgr* openSources = nullptr;
    KVelkaCloudCollectInfoMgr* startPageInfo = nullptr;
    KVelkaThumbnailMgr* thumbnails = nullptr;
    KVelkaCloudFilesMgr* cloudFiles = nullptr;
    KVelkaRecentFileProxy* recentFiles = nullptr;
    std::unique_ptr<KVelkaResourceManager> resources;
    std::unique_ptr<KSyncSettingsStore> store;
    QList<QPointer<KVelkaMainWindow>> windows;
    QPointer<KVelkaMainWindow> current;
    int opening = 0;
    bool started = false;
    bool quitting = false;
    bool activateOpenedPages = true;
    bool crashNotified = false;
    bool shutDown = false;
};

KVelkaApplication::KVelkaApplication(int& argc, char** argv)
    : KCoreApplication(argc, argv)
    , d(std::make_unique<Private>())
{
    setCloudSvrProxy(new KVelkaCloudSvrProxy(getAccountSDK()));
    d->startup = new KVelkaStartup(this);
    d->cloudFiles = new KVelkaCloudFilesMgr(this);
    d->recentFiles = new KVelkaRecentFileProxy(this);
    d->backup = new KVelkaBackupManager(homePath(kBackupFolder), this);
    d->store = std::make_unique<KSyncSettingsStore>(homePath(kSyncFolder));
    d->panel = new KVelkaCrossTerminalPanelProxy(this);
    d->proxy = new KVelkaWorkAreaManagerProxy(this);
    d->openSources = new KVelkaOpenFileSourceInfoCollectMgr(this);
    d->startPageInfo = new KVelkaCloudCollectInfoMgr(this);
    d->thumbnails = new KVelkaThumbnailMgr(this);
    d->resources = std::make_unique<KVelkaResourceManager>();
    setQuitOnLastWindowClosed(false);

    connect(d->store.get(), &KSyncSettingsStore::settingsFileOverSize, this,
            [this](const QString& userId, const QString& appId, qint64 size) {
                frame_log::warning(frame_log::format("the record \"%1\" of \"%2\" has grown to %3 bytes", appId, userId,
                                                     QString::number(size)));
                d->proxy->notifySettingsFileOverSize();
            });

    connect(d->startup, &KVelkaStartup::softbusActionChanged, this, [this] {
        if (d->started)
            d->proxy->notifyCommandLineChanged();
    });
    connect(this, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        for (const auto& window : std::as_const(d->windows))
            if (window && window->windowHandle() == focused)
                setCurrentMainWindow(window);
    });
    connect(this, &QCoreApplication::aboutToQuit, this, &KVelkaApplication::shutDown);
    g_previousHandler = qInstallMessageHandler(onFatalMessage);
    g_previousTerminate = std::set_terminate(onTerminate);
}

KVelkaApplication::~KVelkaApplication()
{
    shutDown();
    qInstallMessageHandler(g_previousHandler);
    std::set_terminate(g_previousTerminate);
}

KVelkaApplication* KVelkaApplication::instance()
{
    return qobject_cast<KVelkaApplication*>(QCoreApplication::instance());
}

void KVelkaApplication::start(const QStringList& files)
{
    d->started = true;
    if (!files.isEmpty())
        d->startup->setFiles(files);
    if (!d->backup->start())
        frame_log::error("start: this run has no run marker; a crash of it will go unnoticed");
    if (!d->proxy->load())
        frame_log::warning(frame_log::format("start: running without work areas: %1", d->proxy->loadError()));

    beginOpeningFiles();
    KVelkaMainWindow* window = createMainWindow();
    window->restoreWindowRect(false);
    window->notifyOpenFiles(d->startup->files(), KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
    endOpeningFiles();
    window->centralArea()->ensureCurrent();
    window->showToFront(true, true, false);
}

void KVelkaApplication::openFiles(const QStringList& files)
{
    KVelkaMainWindow* window = currentMainWindow();
    if (!window)
        window = createMainWindow();
    if (!files.isEmpty()) {
        beginOpeningFiles();
        window->notifyOpenFiles(files, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
        endOpeningFiles();
    }
    window->centralArea()->ensureCurrent();
    bringFrontMainWindow(window);
}

bool KVelkaApplication::openBrowserPage(const QUrl& url)
{
    if (!KVelkaBrowserSubPage::isBrowsable(url)) {
        frame_log::warning(frame_log::format("no browser tab for %1: only web pages open in one", url.toString()));
        return false;
    }
    KVelkaMainWindow* window = currentMainWindow();
    if (!window)
        window = createMainWindow();
    KVelkaPage* page = window->centralArea()->addPage(KVelkaPluginWidget::pageBrowser, url.toString());
    if (page)
        window->centralArea()->setCurrentPage(page);
    bringFrontMainWindow(window);
    return page != nullptr;
}

void KVelkaApplication::quitInOrder()
{
    if (d->quitting)
        return;
    d->quitting = true;
    const QList<QPointer<KVelkaMainWindow>> windows = d->windows;
    for (const auto& window : windows) {
        if (window && !window->close()) {
            frame_log::info("quit: cancelled");
            d->quitting = false;
            bringFrontMainWindow(window);
            return;
        }
    }
    if (mainWindows().isEmpty())
        quit();
}

QList<KVelkaMainWindow*> KVelkaApplication::mainWindows() const
{
    QList<KVelkaMainWindow*> live;
    for (const auto& window : d->windows)
        if (window)
            live.append(window);
    return live;
}

KVelkaCloudSvrProxy* KVelkaApplication::cloudSvrProxy() const
{
    return static_cast<KVelkaCloudSvrProxy*>(KCoreApplication::cloudSvrProxy());
}

KVelkaCloudFilesMgr* KVelkaApplication::cloudFilesMgr() const
{
    return d->cloudFiles;
}

QObject* KVelkaApplication::recentFileProxy() const
{
    return d->recentFiles;
}

QObject* KVelkaApplication::processHost() const
{
    return const_cast<KVelkaApplication*>(this);
}

KVelkaMainWindow* KVelkaApplication::currentMainWindow() const
{
    return d->current;
}

KVelkaMainWindow* KVelkaApplication::createMainWindow()
{
    auto* window = new KVelkaMainWindow(d->startup->headerBarMode());
    d->windows.append(window);
    connect(
        window->centralArea()->subPages(), &KVelkaSubPages::subPageAdded, this,
        [this, guard = QPointer<KVelkaMainWindow>(window)] {
            // A window that lost its work area, as after a change of user, asks for one again.
            if (!guard || guard->isClosing() || !d->proxy->isLoaded()
                || guard->headerBar()->mode() != KVelkaHeaderBarBase::TabsMode)
                return;
            if (d->proxy->getWorkAreaData(guard).id.isEmpty())
                d->proxy->notifyReCreateWorkArea(guard);
        },
        Qt::QueuedConnection);
    setCurrentMainWindow(window);
    emit mainWindowAdded(window);
    d->proxy->notifyMainWindowAdd(window);
    window->presetWindowEffects();
    window->updateStatus();
    if (!isOpeningFiles(0))
        window->centralArea()->ensureCurrent();
    return window;
}

KVelkaMainWindow* KVelkaApplication::findRelativeVelkaMainWindow(QObject* object) const
{
    while (object) {
        if (auto* window = qobject_cast<KVelkaMainWindow*>(object))
            return window;
        if (auto* subPage = qobject_cast<KVelkaSubPage*>(object))
            return subPage->mainWindow();
        if (auto* page = qobject_cast<KVelkaPage*>(object))
            return page->mainWindow();
        if (auto* tab = qobject_cast<KVelkaTab*>(object))
            return tab->subPage() ? tab->subPage()->mainWindow() : nullptr;
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->window() != widget)
            object = widget->window();
        else
            object = object->parent();
    }
    return nullptr;
}

void KVelkaApplication::bringFrontMainWindow(KVelkaMainWindow* window)
{
    if (!window)
        return;
    setCurrentMainWindow(window);
    window->showToFront(true, true, false);
}

KVelkaStartup* KVelkaApplication::startupInfo() const
{
    return d->startup;
}

KVelkaBackupManager* KVelkaApplication::getBackupMgr() const
{
    return d->backup;
}

KVelkaResourceManager* KVelkaApplication::resourceManager() const
{
    return d->resources.get();
}

KVelkaThumbnailMgr* KVelkaApplication::getThumbnailMgr() const
{
    return d->thumbnails;
}

KVelkaWorkAreaManagerProxy* KVelkaApplication::workAreaManagerProxy() const
{
    return d->proxy;
}

KVelkaCrossTerminalPanelProxy* KVelkaApplication::crossTerminalPanelProxy() const
{
    return d->panel;
}

KSyncSettingsManager* KVelkaApplication::syncSettings() const
{
    return d->store.get();
}

KVelkaOpenFileSourceInfoCollectMgr* KVelkaApplication::getOpenFileSourceInfoCollectMgr() const
{
    return d->openSources;
}

KVelkaCloudCollectInfoMgr* KVelkaApplication::getCloudCollectInfoMgr() const
{
    return d->startPageInfo;
}

bool KVelkaApplication::isQuitting() const
{
    return d->quitting;
}

bool KVelkaApplication::isOpeningFiles(int, bool* pending) const
{
    if (pending)
        *pending = d->opening > 0;
    return d->opening > 0;
}

void KVelkaApplication::setActivateOpenedPages(bool activate)
{
    d->activateOpenedPages = activate;
}

bool KVelkaApplication::isActivateOpenedPages() const
{
    return d->activateOpenedPages;
}

bool KVelkaApplication::isOpenPreview(int pageType) const
{
    return pageType == KVelkaPluginWidget::pagePdf || pageType == KVelkaPluginWidget::pageOfd;
}

bool KVelkaApplication::isTabsSnapshotEnabled() const
{
    return false;
}

void KVelkaApplication::notifyCrash()
{
    if (d->crashNotified)
        return;
    d->crashNotified = true;
    frame_log::error("the process is going down abnormally");
    d->proxy->notifyOnCrash();
    if (d->store)
        d->store->syncAll();
}

void KVelkaApplication::setCurrentMainWindow(KVelkaMainWindow* window)
{
    if (d->current == window)
        return;
    d->current = window;
    emit currentMainWindowChanged(window);
}

void KVelkaApplication::mainWindowClosed(KVelkaMainWindow* window)
{
    const int before = d->windows.size();
    d->windows.removeAll(nullptr);
    d->windows.removeAll(window);
    if (d->windows.size() == before && d->current != window)
        return;
    if (!d->current || d->current == window) {
        d->current = nullptr;
        if (!d->windows.isEmpty())
            setCurrentMainWindow(d->windows.constLast());
        else
            emit currentMainWindowChanged(nullptr);
    }
    if (d->windows.isEmpty() && d->started && !d->shutDown)
        quit();
}

void KVelkaApplication::beginOpeningFiles()
{
    ++d->opening;
}

void KVelkaApplication::endOpeningFiles()
{
    --d->opening;
}

KVelkaSubPage* KVelkaApplication::findOpenDocument(const QString& path) const
{
    KVelkaQorSubPage* document = KVelkaQorSubPage::findByPath(path);
    // A document on its way out, closed but not yet deleted, is open no more.
    const bool open =
        document && document->page() && document->page()->subPages()->contains(document) && document->mainWindow();
    return open ? document : nullptr;
}

void KVelkaApplication::shutDown()
{
    if (d->shutDown)
        return;
    d->shutDown = true;
    // The add-on saves its work areas while the windows and the store are still there.
    d->proxy->unload();
    for (const auto& window : QList<QPointer<KVelkaMainWindow>>(d->windows))
        delete window.data();
    d->store.reset();
    d->backup->stop();
    // Tasks still queued run now, while the application that they answer to is still whole.
    d->resources.reset();
}
