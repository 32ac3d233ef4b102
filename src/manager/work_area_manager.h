#pragma once

#include "bus/soft_bus_export.h"
#include "frame/work_area_records.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVariantMap>

class ISyncSettingsController;
class KVelkaCloseHandler;
class KVelkaMainWindow;
class KVelkaMenu;
class KVelkaSubPage;
class KVelkaTab;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
class KVelkaWorkAreaMenuActionManager;
class KVelkaWorkAreaThumbnailMgr;
class KVelkaWorkAreaWidget;
class KVelkaWorkAreaSettingsChangedHandler;
class KVelkaWorkAreaSettingsWrapper;
class KVelkaWorkAreas;
namespace qor::lumo {
class NotifyOpenCloudLocationActionArg;
}
// The frame's name for the cloud service's argument, as the signature of the manager's slot spells it.
using NotifyOpenCloudLocationActionArg = qor::lumo::NotifyOpenCloudLocationActionArg;

/// The add-on's central object, one per process: it holds every work area, residual area and loose item, follows
/// the frame's main windows, and answers the frame, which reaches it only by method name through the application
/// property "__KVelkaWorkAreaManager__". The rest of the add-on reaches it through `instance()`. It initialises
/// itself on the first frame call that needs it.
///
/// The members are spread over files by topic: work_area_manager.cpp (lifecycle, settings, getters),
/// work_area_manager_windows.cpp (areas, windows and recovery), work_area_manager_residual.cpp (recently closed
/// documents and closed windows), work_area_manager_queries.cpp (the frame's queries and smaller notices) and
/// work_area_manager_closing.cpp (close and crash notices, saving and trimming).
class KVelkaWorkAreaManager : public QObject
{
    Q_OBJECT
public:
    using ItemHash = QHash<QString, QPointer<KVelkaWorkAreaItem>>;

    /// Becomes the object that `instance()` answers. Reads no setting and connects nothing.
    explicit KVelkaWorkAreaManager(QObject* parent = nullptr);
    ~KVelkaWorkAreaManager() override;

    /// Null before the export created the manager and after it was deleted.
    static KVelkaWorkAreaManager* instance();

    // Lifecycle (work_area_manager.cpp)

    void init();
    void uninit();
    bool isInitialized() const;
    void installResources();
    void uninstallResources();

    // Settings and getters (work_area_manager.cpp)

    /// The "workarea" and "active" records of the settings user, opened on first use; null before `init`.
    ISyncSettingsController* getWorkAreaSettings();
    ISyncSettingsController* getActiveSettings();
    KVelkaWorkAreaSettingsWrapper* getSettingsWrapper() const;
    /// Null before `init`.
    KVelkaWorkAreaMenuActionManager* getWorkAreaMenuActionManager() const;
    /// Null before `init`, and for good while the cross-terminal entrance is on.
    KVelkaWorkAreaThumbnailMgr* getThumbnailMgr() const;
    KVelkaWorkArea* getWorkArea(const QString& id) const;
    QList<QPointer<KVelkaWorkArea>> getWorkAreaList() const;
    /// The live areas in the pages' order (`workAreaLessThan`).
    QList<KVelkaWorkArea*> sortedWorkAreas() const;
    /// The container kept in the window's property "WorkAreasPointer".
    KVelkaWorkAreas* getWorkAreas(KVelkaMainWindow* window) const;
    /// Keeps the container in that property; null leaves the window without one.
    void setWorkAreas(KVelkaMainWindow* window, KVelkaWorkAreas* workAreas);
    void setEnableCreateWorkArea(bool enable);
    void setNewWorkAreaNumber(int number);
    /// The translated "PC" that new areas record as their device type.
    QString getDeviceType() const;
    bool isIndependentMode() const;
    bool isMainWindowAdding() const;
    bool isRecovering() const;
    bool isCrashed() const;
    bool isSaveActivedWorkArea();
    bool isSettingsChanging() const;
    int loadTimeout() const;
    static bool isPerfEnabled();
    /// Positioned areas first by position, then the others oldest first.
    static bool workAreaLessThan(KVelkaWorkArea* first, KVelkaWorkArea* second);
    QString getCurrentUserId() const;
    void loadSaveActivedWorkAreaSetting();
    void loadAutoRecoverSetting();

    // Areas, windows and recovery (work_area_manager_windows.cpp)

    KVelkaWorkArea* createWorkArea(bool isDefault);
    /// An area for a stored group; it loads on first need.
    KVelkaWorkArea* createWorkArea(const QString& id);
    QString createWorkAreaName(bool isDefault);
    KVelkaWorkAreas* createWorkAreas(KVelkaMainWindow* window);
    void loadWorkAreasFromSettings(bool unloadOthers, bool workAreaSettingsOnly);
    void reloadWorkAreas();
    void syncWorkAreasFromSettings();
    void deleteUnusedWorkAreas();
    void deleteWorkArea(KVelkaWorkArea* area);
    void refreshWorkAreas();
    /// Binds a work area to the window as its current one: the area of `id`, else the local one.
    KVelkaWorkArea* recoverWorkArea(KVelkaMainWindow* window, const QString& id, bool forRecoverNotice);
    void recoverCrashedWorkAreas(KVelkaMainWindow* window);
    void recoverWorkAreaAfterUpdate(KVelkaMainWindow* window);
    QStringList getRecentWorkAreaIdsOfPid(const QString& pid);
    QString getLastActiveWorkAreaId();
    QString readLastActiveWorkAreaIdSetting();
    void setLastActiveWorkAreaId(const QString& id);
    bool isNeedRestoreLastWorkArea();

    // Recently closed documents and closed windows (work_area_manager_residual.cpp)

    ItemHash& getRefFreeItems();
    ItemHash& getRefResidualItems();
    /// Residual user id (or residual record key) to the id of that user's shared residual area.
    QHash<QString, QString>& getRefResidualAreaIds();
    QList<QPointer<KVelkaWorkArea>> getResidualWorkAreaList() const;
    KVelkaWorkArea* getResidualWorkArea(const QString& id) const;
    QString getResidualWorkAreaId(const QString& key) const;
    /// The wrapper's residual user, "default" when nobody is signed in.
    QString getResidualUserId() const;
    static QString getDefaultResidualId();
    /// The file of a residual record; empty for an id that may not name one.
    QString getResidualCfgFilePath(const QString& appId) const;
    ISyncSettingsController* getResidualSettings(bool useSettingsUser, const QString& cfg);
    /// The residual record of a given user, for areas that write to the user they were made for.
    ISyncSettingsController* getResidualSettingsOfUser(const QString& userId, const QString& cfg);
    void removeResidualSettings(bool useSettingsUser, const QString& cfg);
    bool isResidualSettingsInited() const;
    KVelkaWorkArea* createResidualWorkArea(const QString& id);
    /// The shared residual area of a residual user: registered, else reloaded from the store (for the settings user
    /// or the residual user), else made and registered. `created` tells whether it was made here.
    KVelkaWorkArea* getUserResidualWorkArea(const QString& userId, bool useSettingsUser, bool* created = nullptr);
    /// The id of the most recently closed residual item of the same document, else empty.
    QString getResidualWorkAreaItemId(const KVelkaWorkAreaRecoverItem& item);
    /// Files a residual item under its document for that lookup. Call it after entering the item into the residual
    /// items; the lookup files them all again when their number shows that one was missed.
    void indexResidualItem(const QString& itemId);
    static QString residualFileId(const KVelkaWorkAreaRecoverItem& item);
    void addFixedItem(const QString& itemId, const QPointer<KVelkaWorkAreaItem>& item);
    void removeFixedItem(const QString& itemId);
    bool isFixedItemIncluded(const KVelkaWorkAreaRecoverItem& item) const;
    void removeMainWindowFixedItems(KVelkaMainWindow* window);
    void setMainWindowFixedItemSaveStatus(KVelkaMainWindow* window, bool save);
    bool removeClosingItem(const QString& itemId);
    void addWorkAreaFixedResidualItem(KVelkaSubPage* subPage);
    /// Writes the record of a closing window: its current area becomes a residual set of its own.
    void saveWindowResidualCfgFile(KVelkaMainWindow* window, bool isLast);
    void setFreeItemExtension(const QString& itemId, const QString& key, const QVariant& value);

    // Close and crash notices, saving and trimming (work_area_manager_closing.cpp)

    /// Undoes what the query-close of the window changed, for a close that was cancelled: its locked tabs are saved
    /// again and no closing items wait.
    void cancelMainWindowClose(KVelkaMainWindow* window);
    void saveLastActiveWorkArea(KVelkaMainWindow* window);
    void serializeAllWorkAreas();
    void serializeResidualWorkAreas();
    void cleanResidualWorkAreaByOverSize();
    void cleanWorkAreaByOverSize();
    void syncFlushWindowResidualSettings();
    void reloadResidualWorkAreas(bool useSettingsUser, const QString& cfg);
    void loadResidualWorkAreas(bool useSettingsUser, const QString& cfg);
    bool queryResidualSaveEnabled() const;
    void resetAllWorkAreas();
    void resetResidualWorkAreas();
    void collectCrashInfo(KVelkaWorkArea* area);

    // The work-area popup below a window's corner button (work_area_manager_popup.cpp)

    /// A mouse press anywhere on the screen, from the process's mouse hook, for the popup, which closes on a press
    /// outside it.
    void onHookMouseEvent(int code, quintptr message, qintptr data);
    bool isWorkAreaPopupVisible() const;
    void refreshDeviceTags(const QString& json);

    // Label sync and the start-up command line (work_area_manager_label_sync.cpp)

    /// Runs one action line "labelsync&<action>&<argument>&<token>"; a token runs once.
    void handleCommandLine(const QString& line);
    void handleGuideLogin();
    void showRelayFailedDialog();
    void showSendMyDeviceToast();

    // Called by the frame by name, in the order in which the meta-object lists them. The popup's are in
    // work_area_manager_popup.cpp, the tab menu's in work_area_manager_tab_menu.cpp, the start-up command line's
    // and label sync's in work_area_manager_label_sync.cpp.

    Q_INVOKABLE bool isAutoRecoverDefaultWorkArea();
    Q_INVOKABLE void setAutoRecoverDefaultWorkArea(bool on);
    Q_INVOKABLE void notifyMainWindowAdd(KVelkaMainWindow* window);
    Q_INVOKABLE bool notifyMainWindowRecover(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyOnMainWindowAboutToClose(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyOnCrash();
    /// Shows the window's work-area popup below its corner button, `anchor` in global coordinates; null before
    /// `init` and for a null window.
    Q_INVOKABLE QObject* notifyPopup(KVelkaMainWindow* window, QRect anchor);
    Q_INVOKABLE void notifyPopoff(KVelkaMainWindow* window);
    /// A new handler tree for the window; the caller owns and runs it.
    Q_INVOKABLE KVelkaCloseHandler* createMainWindowCloseHandler(KVelkaMainWindow* window);
    Q_INVOKABLE void notifySubPageAboutActive(KVelkaSubPage* subPage);
    /// The work-area entries of a tab's context menu.
    Q_INVOKABLE void addTabMenuWorkAreaAction(KVelkaMenu* menu, KVelkaTab* tab,
                                              const QVariantMap& postInfo = QVariantMap());
    Q_INVOKABLE int getAllRecoverFileCount(int* activeCount);
    Q_INVOKABLE QStringList getAllRecoverFileList(int pageType);
    Q_INVOKABLE KVelkaWorkAreaData getWorkAreaData(KVelkaMainWindow* window);
    Q_INVOKABLE bool isDefaultWorkAreaWindow(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyNewDefaultWorkAreaWindow(bool noShowToFront);
    Q_INVOKABLE void notifyUpdateWorkArea(KVelkaMainWindow* window, const QString& itemId);
    Q_INVOKABLE void notifyReCreateWorkArea(KVelkaMainWindow* window);
    Q_INVOKABLE bool checkSettingDataGroupId(const QString& group);
    /// Runs the start-up action line now, once this device is online, or after a guide login.
    Q_INVOKABLE void notifyCommandLineChanged();
    Q_INVOKABLE void notifyProcessStartupGuideLogin();
    Q_INVOKABLE void notifySettingsFileOverSize();
    /// Asks another device about a document it shows; true when the question was sent.
    Q_INVOKABLE bool queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot);
    /// Asks another device to hand a document over ("relay_file") or to close it ("close_file"); true when sent.
    Q_INVOKABLE bool relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                         const QString& slot, const QJsonObject& uploadConf);
    /// Lets the tab-menu telemetry follow the menu.
    Q_INVOKABLE void addTabMenuPostInfo(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo = QVariantMap());

signals:
    void sigWorkAreaDataChanged(KVelkaWorkArea* area);
    void sigFileLabelMessageNotice(QString message);

public slots:
    void onWorkAreaDoCloseFinished();
    /// A change of this device's online state, on the GUI thread; answers whether to keep listening (0).
    SoftBus::Export::CobLifeState onCurrentDeviceOnlineChange(int code, bool online);
    /// Empty, as are `onUserSettingChanged`, `onNotifyActionsMapDefault` and `onNotifyOpenCloudLocation`: the frame
    /// may connect them by name, and none of them has anything to do here.
    void onPopupWidgetDestory(QObject* popup);
    void onUserSettingChanged();
    void onSettingsVersionChanged();
    void onCurrentMainWindowChanged(KVelkaMainWindow* window);
    void onWorkAreaDataChanged();
    void onSdkUserInfoChange();
    void onMainWindowSplashFinished();
    void onSocketConnected();
    void onNotifyActionsMapDefault(const QMap<QString, QString>& actions);
    void onNotifyOpenCloudLocation(const NotifyOpenCloudLocationActionArg& argument);

private:
    /// Starts and stops label sync and its listeners with the manager (work_area_manager_label_sync.cpp).
    void initLabelSync();
    void uninitLabelSync();
    void onDeviceOnlineReply(int code, bool online);

    // Steps of the windows' arrival and recovery (work_area_manager_windows.cpp).
    void recoverFirstMainWindow(KVelkaMainWindow* window, bool markers);
    void addFurtherMainWindow(KVelkaMainWindow* window, bool markers);
    /// Brings back the recent areas of the crashed run: the first into the window, each other into a window of its
    /// own, the last active one last. Answers the areas brought back.
    QList<QPointer<KVelkaWorkArea>> bringBackCrashedRun(KVelkaMainWindow* window);
    /// The first area placed goes into the window, every later one into a new window.
    void placeCrashedRunArea(KVelkaMainWindow* window, const QString& id, bool& placed);
    KVelkaWorkArea* recoverLocalWorkArea(KVelkaWorkAreas* container);
    KVelkaWorkArea* recoverStoredWorkArea(KVelkaWorkAreas* container, const QString& id, bool forRecoverNotice);
    /// A stored group that names no area yet, is a number and was not deleted by this process.
    bool isStoredGroupToCreate(const QString& id) const;

    QHash<QString, QPointer<KVelkaWorkArea>> m_workAreas;
    QHash<QString, QPointer<KVelkaWorkArea>> m_residualWorkAreas;
    ItemHash m_freeItems;
    ItemHash m_residualItems;
    QStringList m_removedWorkAreaIds;
    QStringList m_removedResidualIds;
    KVelkaWorkAreaSettingsWrapper* m_settingsWrapper = nullptr;
    KVelkaWorkAreaSettingsChangedHandler* m_settingsChangedHandler = nullptr;
    KVelkaWorkAreaMenuActionManager* m_menuActionManager = nullptr;
    KVelkaWorkAreaThumbnailMgr* m_thumbnailMgr = nullptr;
    /// A window's popup lives as long as the window; its entry stays until a popup for the same address replaces it.
    QHash<KVelkaMainWindow*, QPointer<KVelkaWorkAreaWidget>> m_popups;
    QPointer<KVelkaWorkAreaWidget> m_currentPopup;
    bool m_enableCreateWorkArea = true;
    bool m_crashed = false;
    bool m_initialized = false;
    bool m_autoRecover = false;
    bool m_recovering = false;
    bool m_saveActivedWorkArea = false;
    bool m_translationInstalled = false;
    bool m_resourcesInstalled = false;
    int m_addingDepth = 0;
    int m_newWorkAreaNumber = 1;
    QString m_lastActiveWorkAreaId;
    bool m_settingsFileOverSize = false;
    QHash<QString, QString> m_residualAreaIds;
    /// The residual items by document (cloud file id, folded path) and each item's keys, so that the same-document
    /// lookup reads only the items that may match.
    QHash<QString, QStringList> m_residualIdsByDocument;
    QHash<QString, QStringList> m_residualDocumentKeys;
    ItemHash m_fixedItems;
    QList<KVelkaWorkAreaRecoverItem> m_closingItems;
    bool m_residualSettingsInited = false;
    /// The icon resources registered by `installResources`, by root; they must outlive their registration.
    QMap<QString, QByteArray> m_iconResources;
    // The start-up action line and what it waits for.
    QString m_commandLine;
    QString m_lastCommandToken;
    bool m_softbusHandleCommandLine = false;
    bool m_deviceOnline = false;
    bool m_softbusGuideLogin = false;
    QString m_confirmId;
};
