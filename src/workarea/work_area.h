#pragma once

#include "frame/work_area_records.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class ISyncSettingsController;
class KVelkaMainWindow;
class KVelkaSignalMerger;
class KVelkaSubPage;
class KVelkaTab;
class KVelkaWorkAreaItem;
class KVelkaWorkAreaManager;
class KVelkaWorkAreas;
class KVelkaWorkareaBlocker;

/// What may be done with a work area. No area refuses to be switched to yet; callers ask all the same.
class KVelkaWorkAreaAbility : public QObject
{
public:
    explicit KVelkaWorkAreaAbility(QObject* parent = nullptr);

    bool isSwitchable() const;

private:
    bool m_switchable = true;
};

/// A named group of document tabs that one main window shows at a time. It owns its record and its items, binds
/// them to the window's tabs while it is shown, and writes itself into the sync-settings store 500 ms after the
/// first change of a burst. A residual area holds recently closed documents instead: the user's shared list, or the
/// tabs of one closed window, written into residual records.
///
/// The members are spread over files by topic: work_area.cpp (items, record and flags), work_area_saving.cpp (dirty
/// marking, saving, close events), work_area_window.cpp (binding to a window and its tabs), work_area_loading.cpp
/// (reading and refreshing) and work_area_residual.cpp (recently closed documents).
class KVelkaWorkArea : public QObject
{
    Q_OBJECT
public:
    enum RecoverMode {
        RecoverNone = 0,    ///< normal
        RecoverPending = 1, ///< being brought back into a window after a crash: snapshot, reopen, then take backups
        RecoverDone = 2,    ///< the first restore has run
    };
    enum ResidualType {
        UserResidual = 0,   ///< the shared recently-closed list of one user
        WindowResidual = 1, ///< the tabs of one closed main window
    };
    enum Status {
        StatusCurrent = 0, ///< shown in the application's current main window
        StatusOther = 1,   ///< shown in another main window
        StatusNone = 2,    ///< not shown
    };

    explicit KVelkaWorkArea(QObject* parent = nullptr);
    /// Deletes the items that still belong to this area; items that moved on to another area stay.
    ~KVelkaWorkArea() override;

    /// A new item, parented to the manager (to nothing without one).
    static KVelkaWorkAreaItem* createItem();

    // Items (work_area.cpp)

    /// `pending` adds an item whose stored group must survive the next write even if the item is removed again.
    void addItem(KVelkaWorkAreaItem* item, bool pending);
    bool removeItem(const QString& itemId);
    bool removeItemObject(KVelkaWorkAreaItem* item);
    KVelkaWorkAreaItem* getItem(const QString& itemId) const;
    /// An entry whose item is gone still counts.
    bool containsItem(const QString& itemId) const;
    QList<QPointer<KVelkaWorkAreaItem>> getItems() const;
    int getItemCount() const;
    QList<QPointer<KVelkaWorkAreaItem>> getBackupItems() const;
    /// Replaces the items by the backup snapshot, adding each through `addItem`.
    void takeBackupItems();
    /// Word-processor, spreadsheet, presentation and PDF documents.
    static bool isRecoverFileType(const KVelkaWorkAreaRecoverItem& record);

    // Dirty marking and saving (work_area_saving.cpp)

    void setDirty(bool dirty);
    bool isDirty() const;
    /// Writes the area and its items into the controller's record and deletes the groups noted for deletion.
    void serialize(ISyncSettingsController* controller);
    /// Writes a dirty area into its own record: "workarea", or the residual record of the user it belongs to.
    void serializeToSettings();
    void blockActivate(bool block);
    void blockDirty(bool block);
    bool isActivateBlocked() const;
    bool isDirtyBlocked() const;

    // Record and flags (work_area.cpp)

    QString getUid() const;
    const KVelkaWorkAreaData& getData() const;
    /// Marks the area dirty when the record changes.
    void setData(const KVelkaWorkAreaData& data);
    QString getActiveItemId() const;
    void setActiveItemId(const QString& itemId);
    void setActiveItemName(const QString& name);
    bool isNewCreate() const;
    void setNewCreate(bool newCreate);
    bool isForceSave() const;
    void setForceSave(bool forceSave);
    bool isDefault() const;
    const KVelkaWorkAreaData& getBackupData() const;

    /// The group name of the area in its record: the residual uuid when it has one, else the id.
    QString getResidualUuid() const;
    void setResidualUuid(const QString& uuid);
    /// The application id of the residual record the area is written to; empty for an area that is not residual.
    QString getResidualCfgId() const;
    bool isResidual() const;
    void setResidual(bool residual);
    bool isWindowResidual() const;
    int getResidualType() const;
    void setResidualType(int type);
    /// The residual user the area was made or loaded for; a residual area writes to that user's record only.
    QString getResidualUserId() const;
    void setResidualUserId(const QString& userId);
    bool isResidualRefreshed() const;

    bool isLoaded() const;
    void setLoaded(bool loaded);
    bool isVisible() const;
    /// A close of the area is under way (or it was found empty or invalid); a cancelled close clears it again.
    bool isDoClosing() const;
    void setDoClosing(bool closing = true);
    bool isUseBackupItems() const;
    void setUseBackupItems(bool use);
    int getRecoverMode() const;
    /// Ignores RecoverPending unless the mode is RecoverNone.
    void setRecoverMode(int mode);
    int getStatus() const;
    KVelkaWorkAreaAbility* getAbility() const;

    // The window and its tabs (work_area_window.cpp)

    KVelkaMainWindow* getMainWindow() const;
    void setMainWindow(KVelkaMainWindow* window);
    KVelkaWorkAreas* getWorkAreas() const;
    void setWorkAreas(KVelkaWorkAreas* workAreas);
    /// Showing binds the area to its window; hiding hides its tabs.
    void setVisible(bool visible);
    /// Sets the flag alone.
    void setVisibleFlag(bool visible);
    void setItemsVisible(bool visible);
    void attachToMainWindow();
    void moveSubPagesToMainWindow(KVelkaMainWindow* window);
    void bindUnboundSubPages(bool* noActiveTab);
    void createItemForSubPage(KVelkaSubPage* subPage);
    /// Reopens the documents of the items without a tab; true when it let go of items whose document was open in a
    /// tab elsewhere.
    bool restoreItemTabs(KVelkaMainWindow* window, bool activate, bool recovering);
    /// The id of the tab that a restore activates.
    QString restoreTarget(bool recovering, bool crashLike, KVelkaWorkAreaManager* manager,
                          const QList<QPointer<KVelkaWorkAreaItem>>& sortedItems) const;
    static bool isRemoteFilePath(const QString& path);

    // Reading and refreshing (work_area_loading.cpp)

    /// Reloads the record and reconciles the items with it.
    void loadFromSettings();
    /// Reads the record and items of an area that was never loaded.
    void unSerialize(ISyncSettingsController* controller);
    void ensureLoaded(bool useSettingsUser, const QString& cfg);
    /// Re-reads only the record of an area that is not loaded.
    void reloadData();
    /// Snapshots the document items for a recovery.
    bool backupItems();
    bool restoreBackupItems();
    void updateItemsDocInfo();

    // Recently closed documents (work_area_residual.cpp)

    void syncUpdateResidualWorkAreaItem(KVelkaSubPage* subPage);
    void updateWindowResidualItemInfo(KVelkaWorkAreaItem* item);
    /// Removes every entry of that document from this residual area and its record; answers how many are left.
    int removeResidualItem(const KVelkaWorkAreaRecoverItem& record, const QString& cfgUuid, bool deleteItem);
    bool removeResidualUidSetting(const QString& residualId);
    void removeWindowResidualSettingData(KVelkaWorkAreaItem* item);
    void removeWorkAreaItemSettings();
    void clearItemResidualMarks(KVelkaWorkAreaItem* item);
    /// Makes the area of a closed window an ordinary one again, for a window that shows it once more: it writes
    /// into "workarea" again, and its items are saved as any others.
    void clearWindowResidualMarks();
    void tryRemoveResidualCfgDuplicateData();
    void updateResidualItems(bool useSettingsUser);

    bool event(QEvent* event) override;

signals:
    /// Offered to receivers by name; the area itself reports through dirtyStatusChanged.
    void dirtyStatusAboutChanged(bool dirty, bool save);
    void dirtyStatusChanged();
    void dataChanged();
    void docloseFinished();

public slots:
    void onTabActiveChanged(KVelkaTab* tab);
    void onTabMoveFinished(KVelkaTab* tab);
    void onTabLockChanged(KVelkaTab* tab, bool locked);
    /// No effect: the area's guarded window pointer clears itself.
    void onMainWindowDestroyed(QObject* window);
    void onSubPageAdded(KVelkaSubPage* subPage);
    void onSubPageAddedBefore(KVelkaSubPage* subPage);
    void onSubPageRemoved(KVelkaSubPage* subPage);
    void onSubPageActivated(KVelkaSubPage* subPage);
    void onSubPageVisibleChanged(bool visible);
    void onItemActivated(KVelkaWorkAreaItem* item);
    void onItemBeforeActivate(KVelkaWorkAreaItem* item);
    void onItemQueryDestroy(const QString& itemId);
    void onItemDelayUpdateCachedFinished(const QString& itemId);
    /// With `save` set, starts the delayed write as a change would, without touching the dirty flag.
    void onDirtyStatus(bool dirty, bool save);
    void onDirtyStatusStartAction();
    void onSyncWorkArea();

private:
    /// The 500 ms write of a burst of changes, unless the write would only record an untouched default area.
    void startDelayedWrite();
    /// The residual record this area reads and writes: that of the user it was made or loaded for, once known.
    /// An empty `cfg` means the area's own record.
    ISyncSettingsController* residualSettings(bool useSettingsUser, const QString& cfg);
    /// "workarea" for a normal area, the residual record for a residual one; "active" is a copy, not the record.
    bool isOwnRecord(ISyncSettingsController* controller) const;
    void rememberResidualUser(ISyncSettingsController* controller);

    KVelkaWorkAreaData m_data;
    KVelkaWorkAreaData m_backupData;
    bool m_visible = false;
    bool m_loaded = false;
    bool m_dirty = false;
    int m_recoverMode = RecoverNone;
    QHash<QString, QPointer<KVelkaWorkAreaItem>> m_items;
    QHash<QString, QPointer<KVelkaWorkAreaItem>> m_backupItems;
    QStringList m_removedItemIds;
    QStringList m_unstoredItemIds;
    QStringList m_invalidGroupIds;
    QStringList m_pendingItemIds;
    QPointer<KVelkaMainWindow> m_mainWindow;
    QPointer<KVelkaWorkAreas> m_workAreas;
    bool m_useBackupItems = false;
    bool m_doClosing = false;
    bool m_forceSaveBeforeClose = false;
    bool m_docInfoRefreshQueued = false;
    bool m_residual = false;
    bool m_residualDuplicatesHandled = false;
    bool m_residualRefreshed = false;
    int m_residualType = UserResidual;
    QString m_residualUuid;
    QString m_residualUserId;
    KVelkaWorkareaBlocker* m_activateBlocker = nullptr;
    KVelkaWorkareaBlocker* m_dirtyBlocker = nullptr;
    KVelkaWorkAreaAbility* m_ability = nullptr;
    KVelkaSignalMerger* m_merger = nullptr;
    QList<QPointer<KVelkaSubPage>> m_announcedSubPages;
};
