#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

/// One record of the sync-settings store: a tree of named groups holding text keys with text values. Keys and group
/// names are relative to the group cursor, which `beginGroup` and `endGroup` move. A group exists while a key lies
/// somewhere below it. An empty key is never stored.
class ISyncSettingsData
{
public:
    virtual ~ISyncSettingsData() = default;

    /// Enters a child group of the current one. Creates nothing until a value is set below it. An empty name stays in
    /// the current group, and its `endGroup` leaves nothing.
    virtual void beginGroup(const QString& group) = 0;
    virtual void endGroup() = 0;

    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual QString value(const QString& key, const QString& defaultValue = {}) const = 0;
    /// Drops a key or a whole child group of the current group, or both when both bear the name. An empty name drops
    /// nothing.
    virtual void remove(const QString& name) = 0;
    virtual QStringList childKeys() const = 0;
    /// In a stable order: the order in which the groups were first written.
    virtual QStringList childGroups() const = 0;
    /// Drops these child groups of the current group at once.
    virtual void removeGroups(const QStringList& groups) = 0;
    /// Empties the whole record, whatever the current group.
    virtual void clear() = 0;

    /// Brackets many reads or writes. Nests: the batch ends with the last `setBatch(false)`. The changes of a batch
    /// reach the disk together, after it ends, unless `sync` writes them before.
    virtual void setBatch(bool on) = 0;
};

/// How a record and another writer's version of its file are settled.
class ISyncConflictHandler
{
public:
    virtual ~ISyncConflictHandler() = default;
    /// True to keep this process's record and write it over the other version.
    virtual bool useMine() const = 0;
};

/// Keeps this process's record.
class KSyncConflictHandleUseMe final : public ISyncConflictHandler
{
public:
    bool useMine() const override { return true; }
};

/// Called with code 0 when another writer has changed the record on disk, after the record took that version; the
/// value is not used. Never for the store's own writes.
using SyncSettingsNotify = std::function<bool(int code, int value)>;

/// The handle of one record, shared by everyone who opens the same key.
class ISyncSettingsController
{
public:
    virtual ~ISyncSettingsController() = default;

    virtual ISyncSettingsData* data() = 0;
    virtual QString userId() const = 0;
    virtual QString appId() const = 0;

    /// Writes the record at once, on the calling thread, when it has changes not yet on disk. 0 on success, else a
    /// failure code.
    virtual int sync() = 0;
    /// Ends a burst of changes. Never waits for the disk: the record is written at the next turn of the event loop,
    /// off the GUI thread. Changes without a commit follow within 100 ms.
    virtual void commit() = 0;
    virtual void registerNotify(const SyncSettingsNotify& notify) = 0;
    /// Takes another writer's version of the file now, rather than when the store next notices it. 0 on success.
    virtual int pull() = 0;
    /// Settles the record against another writer's version of its file as the handler chooses; the caller's `sync`
    /// then writes the outcome. 0 when settled.
    virtual int resolveConflict(const ISyncConflictHandler* handler) = 0;
};

/// The frame's store of per-user records, one JSON file per record below `<home>/sync/<user>/`. The empty user and
/// "default" are one user. An id that could not be a file name of its own (empty app id, ".", "..", a "/", a control
/// character, invalid UTF-16, more than 200 bytes) has no record: no controller, an empty key and an empty path.
/// Everything but the writing of the files happens on the thread that made the store.
class KSyncSettingsManager : public QObject
{
    Q_OBJECT
public:
    /// The store of the running application: the first one made, as long as it lives; else null.
    static KSyncSettingsManager* instance();

    /// Equal exactly for the same record; `getSettingsKey(user, "")` is the user id.
    virtual QString getSettingsKey(const QString& userId, const QString& appId) const = 0;
    /// The controller of a record, the same one for the same key; null for ids without a record. Options:
    /// "isUseMMap" (bool), "defaultMMapFileSize" (int).
    virtual ISyncSettingsController* getUserSettings(const QString& userId, const QString& appId,
                                                     const QVariantMap& options = {}) = 0;
    /// Deletes the record's file and forgets its controller, which stays valid but writes nothing any more. False
    /// when there was nothing to delete or the file could not be deleted.
    virtual bool removeUserSettings(const QString& userId, const QString& appId) = 0;
    /// The records whose changes are not yet on disk.
    virtual QList<ISyncSettingsController*> getPendingSettings() const = 0;
    virtual QString getDefaultSyncCfgFilePath(const QString& userId, const QString& appId) const = 0;

protected:
    explicit KSyncSettingsManager(QObject* parent = nullptr);
    ~KSyncSettingsManager() override;
};
