#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

/// One record of the sync-settings store: a tree of named groups holding text keys with text values. Keys and group
/// names are relative to the group cursor, which `beginGroup` and `endGroup` move.
class ISyncSettingsData
{
public:
    virtual ~ISyncSettingsData() = default;

    /// Enters a child group of the current one. Creates nothing until a value is set below it.
    virtual void beginGroup(const QString& group) = 0;
    virtual void endGroup() = 0;

    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual QString value(const QString& key, const QString& defaultValue = {}) const = 0;
    /// Drops a key or a whole child group of the current group. An empty name drops nothing.
    virtual void remove(const QString& name) = 0;
    virtual QStringList childKeys() const = 0;
    /// In a stable order: the order in which the groups were first written.
    virtual QStringList childGroups() const = 0;
    /// Drops these child groups of the current group at once.
    virtual void removeGroups(const QStringList& groups) = 0;
    /// Empties the whole record, whatever the current group.
    virtual void clear() = 0;

    /// Brackets many reads or writes. Nests: the batch ends with the last `setBatch(false)`.
    virtual void setBatch(bool on) = 0;
};

/// Called with code 0 when another writer has changed the record on disk; the value is not used.
using SyncSettingsNotify = std::function<bool(int code, int value)>;

/// The handle of one record, shared by everyone who opens the same key.
class ISyncSettingsController
{
public:
    virtual ~ISyncSettingsController() = default;

    virtual ISyncSettingsData* data() = 0;
    virtual QString userId() const = 0;
    virtual QString appId() const = 0;

    /// Writes the record at once, on the calling thread. 0 on success, else a failure code.
    virtual int sync() = 0;
    /// Ends a burst of changes. Never waits for the disk: the record is written soon after, off the GUI thread.
    virtual void commit() = 0;
    virtual void registerNotify(const SyncSettingsNotify& notify) = 0;
};

/// The frame's store of per-user records, one JSON file per record below `<home>/sync/<user>/`.
class KSyncSettingsManager : public QObject
{
    Q_OBJECT
public:
    /// The store of the running application, or null before the frame made it.
    static KSyncSettingsManager* instance();

    /// Equal for equal (user, app id); `getSettingsKey(user, "")` is the user id.
    virtual QString getSettingsKey(const QString& userId, const QString& appId) const = 0;
    /// The controller of a record, the same one for the same key. Options: "isUseMMap" (bool), "defaultMMapFileSize"
    /// (int).
    virtual ISyncSettingsController* getUserSettings(const QString& userId, const QString& appId,
                                                     const QVariantMap& options = {}) = 0;
    /// Deletes the record's file and forgets its controller. False when there was nothing to delete.
    virtual bool removeUserSettings(const QString& userId, const QString& appId) = 0;
    /// The records whose changes are not yet on disk.
    virtual QList<ISyncSettingsController*> getPendingSettings() const = 0;
    virtual QString getDefaultSyncCfgFilePath(const QString& userId, const QString& appId) const = 0;

protected:
    using QObject::QObject;
};
