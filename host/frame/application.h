#pragma once

#include "frame/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>

class KSyncSettingsManager;
class KVelkaCloudFilesMgr;
class KVelkaRecentFileProxy;
class KVelkaBackupManager;
class KVelkaCloudCollectInfoMgr;
class KVelkaOpenFileSourceInfoCollectMgr;
class KVelkaResourceManager;
class KVelkaThumbnailMgr;
class KVelkaCrossTerminalPanelProxy;
class KVelkaMainWindow;
class KVelkaStartup;
class KVelkaSubPage;
class KVelkaWorkAreaManagerProxy;

/// The frame's application: its main windows, the start-up information, the backup manager, the sync-settings store
/// and the work-area add-on, which it loads at `start` and unloads before the store goes.
class KVelkaApplication : public KCoreApplication
{
    Q_OBJECT
public:
    KVelkaApplication(int& argc, char** argv);
    ~KVelkaApplication() override;

    /// The running application, or null.
    static KVelkaApplication* instance();

    /// Loads the add-on (or says that it is missing and runs on), makes the first main window and opens `files` in
    /// it; the start page shows when there are none. Fill `startupInfo` before.
    void start(const QStringList& files);
    /// Opens files in the current main window, or a new one when there is none, and brings it to the front. An empty
    /// list only brings it to the front.
    void openFiles(const QStringList& files);
    /// Opens the web page `url` in a browser tab of the current main window, and brings the window to the front.
    /// False when it is not a web page.
    bool openBrowserPage(const QUrl& url);
    /// Closes every window through its close handlers; the last one to go ends the event loop. A cancelled prompt
    /// keeps the process running, with the windows that were not closed yet.
    void quitInOrder();

    QList<KVelkaMainWindow*> mainWindows() const;
    KVelkaMainWindow* currentMainWindow() const;
    /// A new main window, not shown. The add-on hears of it before this returns, with the window already listed,
    /// current and given its tab bar.
    KVelkaMainWindow* createMainWindow();
    /// The main window that holds `object` (a window, page, sub-page, tab or widget), or null.
    KVelkaMainWindow* findRelativeVelkaMainWindow(QObject* object) const;
    /// Makes the window current and puts it in front.
    void bringFrontMainWindow(KVelkaMainWindow* window);

    KVelkaStartup* startupInfo() const;
    KVelkaBackupManager* getBackupMgr() const;
    KVelkaWorkAreaManagerProxy* workAreaManagerProxy() const;
    KVelkaCrossTerminalPanelProxy* crossTerminalPanelProxy() const;
    /// The sync-settings store; null before the application made it.
    KSyncSettingsManager* syncSettings() const;
    KVelkaOpenFileSourceInfoCollectMgr* getOpenFileSourceInfoCollectMgr() const;
    KVelkaCloudCollectInfoMgr* getCloudCollectInfoMgr() const;
    /// Null once the application has shut down.
    KVelkaResourceManager* resourceManager() const;
    KVelkaThumbnailMgr* getThumbnailMgr() const;
    /// The frame's proxy; never null.
    KVelkaCloudSvrProxy* cloudSvrProxy() const override;
    /// Downloads, opens and takes over the cloud's documents; never null.
    KVelkaCloudFilesMgr* cloudFilesMgr() const;
    /// A `KVelkaRecentFileProxy`; never null.
    QObject* recentFileProxy() const override;
    /// The host of document processes. Every document is shown by this process, which is its own host.
    QObject* processHost() const;

    /// The program is quitting: whatever closes now will not see the event loop again, so it is done at once.
    bool isQuitting() const;
    /// Files of the command line or of a hand-over are still being opened into `windowIndex` (0: any window), which
    /// must then not be covered by the start page. `pending`, when given, tells whether more are queued.
    bool isOpeningFiles(int windowIndex, bool* pending = nullptr) const;
    /// Off: pages opened from now on do not become current on their own. On by default.
    void setActivateOpenedPages(bool activate);
    bool isActivateOpenedPages() const;

    /// Files of this page type open as read-only previews here.
    bool isOpenPreview(int pageType) const;
    /// Off: this frame keeps no snapshot of locked tabs, so the add-on brings them back with the others.
    bool isTabsSnapshotEnabled() const;

    /// Tells the add-on that the process is going down abnormally, so that it saves what it can; called once.
    void notifyCrash();

signals:
    void currentMainWindowChanged(KVelkaMainWindow* window);
    void mainWindowAdded(KVelkaMainWindow* window);

private:
    friend class KVelkaMainWindow;
    void setCurrentMainWindow(KVelkaMainWindow* window);
    void mainWindowClosed(KVelkaMainWindow* window);
    void beginOpeningFiles();
    void endOpeningFiles();
    /// The sub-page of a document open in any window, or null.
    KVelkaSubPage* findOpenDocument(const QString& path) const;
    void shutDown();

    struct Private;
    std::unique_ptr<Private> d;
};
