#pragma once

#include "frame/sync_settings_tree.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>

/// What lies at a record's path, enough to tell the store's own version of the file from anybody else's.
struct SyncSettingsFingerprint
{
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    /// Of the content, when it was read or written.
    QByteArray hash;

    static SyncSettingsFingerprint of(const QString& path);
    /// Equal metadata. A file rewritten in place within one tick of the file-system clock to the same size looks the
    /// same; every writer of this store replaces the file instead, which gives it a new inode.
    bool sameFile(const SyncSettingsFingerprint& other) const;
};

/// The file of one record, as the record on the GUI thread and the writer thread share it.
struct SyncSettingsFile
{
    explicit SyncSettingsFile(QString filePath)
        : path(std::move(filePath))
    {
    }

    const QString path;
    /// Held while the file is read, written, moved aside or removed, so that no two of these overlap.
    std::mutex mutex;
    /// The newest revision of the record that the file holds.
    std::atomic<quint64> savedRevision = 0;

    // Under the mutex:
    /// The record was removed: nothing is written any more.
    bool removed = false;
    /// An unreadable file that could not be moved aside yet. Nothing is written over it.
    bool unreadableInPlace = false;
    /// What the store last wrote or read there.
    SyncSettingsFingerprint known;
};

struct SyncSettingsWriteOutcome
{
    enum Kind { Written, Skipped, Failed } kind = Skipped;
    QString error;
    /// Of the file written.
    qint64 size = 0;
};

/// Writes the tree as that revision of the record, atomically: the file holds the old version or the new one, never a
/// part. Skips a revision that the file already holds or outdid. Any thread; waits for the file's mutex.
SyncSettingsWriteOutcome writeSyncSettingsFile(SyncSettingsFile& file, const SyncSettingsGroup& tree, quint64 revision);

struct SyncSettingsReadOutcome
{
    enum Kind {
        /// The file is as the store left it.
        Unchanged,
        /// There is no file.
        Missing,
        /// The tree holds what the file holds.
        Read,
        /// The file is there but is no record. `error` says why.
        Unreadable,
        /// A write is under way; its end looks again.
        Busy,
    } kind = Unchanged;
    SyncSettingsGroup tree;
    QString error;
};

/// Reads the record file when the store opens the record.
SyncSettingsReadOutcome openSyncSettingsFile(SyncSettingsFile& file);
/// Looks whether somebody else changed the file, and reads it when they did. A new tree takes `reloadRevision` as the
/// revision on disk, so that no older write of the store's overtakes it. Never waits for a write.
SyncSettingsReadOutcome checkSyncSettingsFile(SyncSettingsFile& file, quint64 reloadRevision);

/// Renames an unreadable file so that it is no record any more and nothing overwrites it. The new path, or empty with
/// the reason in `error`; then the file stays marked and later writes move it first.
QString moveSyncSettingsFileAside(SyncSettingsFile& file, QString* error);

/// Deletes the file, and keeps every later write of the record from bringing it back. False with the reason in
/// `error` when there was a file that could not be deleted; `existed` tells whether there was one.
bool removeSyncSettingsFile(SyncSettingsFile& file, bool* existed, QString* error);
