#pragma once

#include "frame/sync_settings.h"
#include "frame/sync_settings_file.h"

#include <QTimer>

#include <memory>

class QFileSystemWatcher;
class SyncSettingsRecord;
class SyncSettingsWriter;

/// What the records of one store share.
struct SyncSettingsRecordServices
{
    SyncSettingsWriter& writer;
    QFileSystemWatcher& watcher;
    /// Called when a write makes the file larger than the record's size limit, once until it is smaller again.
    std::function<void(const SyncSettingsRecord& record, qint64 size)> overSize;
};

/// One record of the store: its tree and group cursor, and when it goes to disk: soon after a change, on the writer
/// thread, again after a failure, and at once on `sync`. It lives on the store's thread, as do all calls to it.
class SyncSettingsRecord final : public QObject, public ISyncSettingsController, public ISyncSettingsData
{
public:
    SyncSettingsRecord(QString userId, QString appId, std::shared_ptr<SyncSettingsFile> file, qint64 sizeLimit,
                       const SyncSettingsRecordServices& services);

    void beginGroup(const QString& group) override;
    void endGroup() override;
    void setValue(const QString& key, const QString& value) override;
    QString value(const QString& key, const QString& defaultValue = {}) const override;
    void remove(const QString& name) override;
    QStringList childKeys() const override;
    QStringList childGroups() const override;
    void removeGroups(const QStringList& groups) override;
    void clear() override;
    void setBatch(bool on) override;

    ISyncSettingsData* data() override { return this; }
    QString userId() const override { return m_userId; }
    QString appId() const override { return m_appId; }
    int sync() override;
    void commit() override;
    void registerNotify(const SyncSettingsNotify& notify) override;
    int pull() override;
    int resolveConflict(const ISyncConflictHandler* handler) override;

    const std::shared_ptr<SyncSettingsFile>& file() const { return m_file; }
    /// Holds changes that are not on disk yet.
    bool isPending() const;
    /// Reads the file. One that cannot be read is moved aside, and the record starts empty.
    void open();
    /// Reloads the record when somebody else changed its file, and then tells the callbacks.
    void checkOutsideChange();
    /// The file was removed: the record is written no more.
    void retire();

private:
    /// The group at the cursor, null when there is none yet.
    const SyncSettingsGroup* current() const;
    /// The group at the cursor, made when there is none, and ready to change.
    SyncSettingsGroup* writableCurrent();
    void forgetCurrent();
    SyncSettingsGroup* findCurrent(bool create);
    void dropEmptyGroupsOnCursor();
    void changed();
    void scheduleWrite(std::chrono::milliseconds delay);
    void startWrite();
    void finishWrite(const SyncSettingsWriteOutcome& outcome);
    void reload(SyncSettingsGroup tree);
    void setAsideUnreadable(const QString& reason);
    void watch();

    const QString m_userId;
    const QString m_appId;
    const std::shared_ptr<SyncSettingsFile> m_file;
    const qint64 m_sizeLimit;
    const SyncSettingsRecordServices& m_services;

    SyncSettingsGroup m_root;
    /// Names of the open groups, outermost first. An empty name opens nothing.
    QStringList m_cursor;
    /// The group at the cursor, found once per move of the cursor rather than once per call.
    mutable const SyncSettingsGroup* m_current = nullptr;
    mutable bool m_currentKnown = false;
    /// The same group while nobody else shares the tree, so that it changes in place.
    SyncSettingsGroup* m_writable = nullptr;
    int m_batchDepth = 0;
    /// Counts the changes. The file holds revision `m_file->savedRevision`.
    quint64 m_revision = 0;
    bool m_retired = false;
    bool m_overSize = false;
    int m_failedWrites = 0;
    /// A check found a write of the store's own under way.
    bool m_checkAfterWrite = false;
    QTimer m_writeTimer;
    QList<SyncSettingsNotify> m_notifies;
    /// An unreadable version of the file that somebody else left. It is moved aside only if a second look, a moment
    /// later, finds it unchanged, since its writer may not have finished.
    SyncSettingsFingerprint m_unreadableSeen;
};
