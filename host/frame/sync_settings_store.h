#pragma once

#include "frame/sync_settings.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QTimer>

#include <memory>
#include <vector>

class SyncSettingsRecord;
class SyncSettingsWriter;
struct SyncSettingsRecordServices;

/// The frame's sync-settings store: one JSON file per record, `<root>/<user>/<appId>.cfg`. Changes reach the disk
/// within 100 ms, written on a thread of the store's own; a change that another writer makes to a file reloads the
/// record and calls its callbacks. The application makes one with `<home>/sync`.
class KSyncSettingsStore final : public KSyncSettingsManager
{
    Q_OBJECT
public:
    explicit KSyncSettingsStore(const QString& rootFolder, QObject* parent = nullptr);
    /// Writes every change that is not on disk yet, on the calling thread.
    ~KSyncSettingsStore() override;

    QString getSettingsKey(const QString& userId, const QString& appId) const override;
    /// Every record is a plain file here: "isUseMMap" has no effect, and "defaultMMapFileSize" only sets the size
    /// above which `settingsFileOverSize` tells of the file.
    ISyncSettingsController* getUserSettings(const QString& userId, const QString& appId,
                                             const QVariantMap& options = {}) override;
    bool removeUserSettings(const QString& userId, const QString& appId) override;
    QList<ISyncSettingsController*> getPendingSettings() const override;
    QString getDefaultSyncCfgFilePath(const QString& userId, const QString& appId) const override;

    /// Writes every change that is not on disk yet, now, on the calling thread. Also runs when the application quits.
    void syncAll();

signals:
    /// A write made the record's file larger than its limit: the option "defaultMMapFileSize" given when the record
    /// was opened, else 2 MiB. Once, until a write makes it smaller again.
    void settingsFileOverSize(const QString& userId, const QString& appId, qint64 size);

private:
    void reportOverSize(const SyncSettingsRecord& record, qint64 size);
    void checkOutsideChanges();

    const QString m_rootFolder;
    const std::unique_ptr<SyncSettingsWriter> m_writer;
    QFileSystemWatcher m_watcher;
    const std::unique_ptr<const SyncSettingsRecordServices> m_services;
    /// Gathers the notices of one change of a folder.
    QTimer m_checkTimer;
    /// Live and removed records. A removed one stays until the store goes, since callers may still hold it.
    std::vector<std::unique_ptr<SyncSettingsRecord>> m_records;
    QHash<QString, SyncSettingsRecord*> m_liveRecords;
};
