/*
 * Reads, writes, moves aside and deletes the file of one record, and holds the file's mutex
 * throughout each of these operations. Reads and writes keep `known` up to date, so a later check
 * can tell a foreign change from the store's own write, first by stat data and then by content
 * hash. Revision numbers order the writes: one that is not newer than `savedRevision` does
 * nothing, so a direct write may overtake a queued one. Once `removed` is set, writes and checks
 * do nothing.
 */
#include "frame/sync_settings_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <mutex>

#include <sys/stat.h>

namespace {

// Not ".cfg" at the end, so a file moved aside is no record.
constexpr auto kAsideSuffix = ".unreadable-";
constexpr auto kAsideTimeFormat = "yyyyMMdd-hhmmss-zzz";
constexpr auto kHashAlgorithm = QCryptographicHash::Md5;

qint64 nanoseconds(const timespec& time)
{
    // Widened before the multiplication, so the product is 64-bit whatever the width of `tv_sec`:
    // 2 s and 5 ns give 2'000'000'005.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, kHashAlgorithm);
}

// The caller holds the mutex.
SyncSettingsReadOutcome readLocked(SyncSettingsFile& file, const SyncSettingsFingerprint& now)
{
    SyncSettingsReadOutcome outcome;
    if (!now.exists) {
        outcome.kind = SyncSettingsReadOutcome::Missing;
        // Absence is remembered too, so the next check reports Unchanged instead of Missing again.
        file.known = now;
        return outcome;
    }

    QFile input(file.path);
    if (!input.open(QIODevice::ReadOnly)) {
        // An unreadable file leaves `known` as it was, so the next check reads it again and
        // reports it again. The record's second look relies on that.
        outcome.kind = SyncSettingsReadOutcome::Unreadable;
        outcome.error = input.errorString();
        return outcome;
    }
    const QByteArray bytes = input.readAll();
    // The metadata was taken before the content. If the file is replaced in between, the older
    // metadata is kept and the next check sees a difference.
    SyncSettingsFingerprint read = now;
    read.hash = hashOf(bytes);
    // The same content under new metadata, as after a touch, only refreshes the fingerprint:
    // nothing is parsed, and the kind stays Unchanged.
    if (read.hash == file.known.hash) {
        file.known = read;
        return outcome;
    }

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    std::optional<SyncSettingsGroup> tree;
    if (parseError.error == QJsonParseError::NoError && document.isObject())
        tree = SyncSettingsGroup::fromJson(document.object());
    if (!tree) {
        outcome.kind = SyncSettingsReadOutcome::Unreadable;
        // `[1]` parses without an error and yet is no object, so the parser has no message for it.
        outcome.error = parseError.error == QJsonParseError::NoError ? QStringLiteral("not a settings record")
                                                                     : parseError.errorString();
        return outcome;
    }
    outcome.kind = SyncSettingsReadOutcome::Read;
    outcome.tree = std::move(*tree);
    file.known = read;
    return outcome;
}

QString moveAsideLocked(SyncSettingsFile& file, QString* error)
{
    const QString stem = file.path + kAsideSuffix + QDateTime::currentDateTime().toString(kAsideTimeFormat);
    QString target = stem;
    // Two moves within one millisecond would get the same name: the second then ends in `-2`, the
    // third in `-3`.
    for (int attempt = 2; QFileInfo::exists(target); ++attempt)
        target = stem + '-' + QString::number(attempt);
    if (!QDir().rename(file.path, target)) {
        *error = QStringLiteral("cannot rename it to %1").arg(target);
        file.unreadableInPlace = true;
        return {};
    }
    file.unreadableInPlace = false;
    // The path is normally empty now. Remembering that keeps the next check from taking the move
    // for a deletion from outside.
    file.known = SyncSettingsFingerprint::of(file.path);
    return target;
}

} // namespace

SyncSettingsFingerprint SyncSettingsFingerprint::of(const QString& path)
{
    struct stat status
    {
    };
    // Any failure of `stat` counts as no file, not just a missing one.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The hash stays empty here; callers that have the content fill it in.
    SyncSettingsFingerprint fingerprint;
    fingerprint.exists = true;
    fingerprint.inode = status.st_ino;
    fingerprint.size = status.st_size;
    fingerprint.modifiedNs = nanoseconds(status.st_mtim);
    // A program can set the modification time back, but doing so moves the change time, so such a
    // rewrite still shows.
    fingerprint.changedNs = nanoseconds(status.st_ctim);
    return fingerprint;
}

bool SyncSettingsFingerprint::sameFile(const SyncSettingsFingerprint& other) const
{
    return exists == other.exists && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs
           && changedNs == other.changedNs;
}

SyncSettingsWriteOutcome writeSyncSettingsFile(SyncSettingsFile& file, const SyncSettingsGroup& tree, quint64 revision)
{
    const std::lock_guard locker(file.mutex);
    SyncSettingsWriteOutcome outcome;
    // When `sync` has saved revision 7 while 6 still waits in the writer, 6 ends here as Skipped.
    if (file.removed || revision <= file.savedRevision)
        return outcome;

    outcome.kind = SyncSettingsWriteOutcome::Failed;
    if (file.unreadableInPlace && moveAsideLocked(file, &outcome.error).isEmpty()) {
        outcome.error = QStringLiteral("an unreadable file is in the way: %1").arg(outcome.error);
        return outcome;
    }

    const QByteArray bytes = QJsonDocument(tree.toJson()).toJson(QJsonDocument::Compact);
    // The folder may have gone since the record was opened.
    QDir().mkpath(QFileInfo(file.path).path());
    QSaveFile output(file.path);
    // `commit` alone keeps a file cut short when the disk fills up in the middle: only `flush` reports that.
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.flush()
        || !output.commit()) {
        outcome.error = output.errorString();
        return outcome;
    }

    // Set only after the commit, so a failed revision stays pending and its retry is not skipped.
    file.savedRevision = revision;
    // Taken after the commit, which puts a new inode at the path, and still under the mutex, so
    // the check that this write sets off finds its own file.
    file.known = SyncSettingsFingerprint::of(file.path);
    file.known.hash = hashOf(bytes);
    outcome.kind = SyncSettingsWriteOutcome::Written;
    outcome.size = bytes.size();
    return outcome;
}

SyncSettingsReadOutcome openSyncSettingsFile(SyncSettingsFile& file)
{
    const std::lock_guard locker(file.mutex);
    // An empty hash equals no digest, so the content is parsed even if this file was read before.
    file.known = {};
    return readLocked(file, SyncSettingsFingerprint::of(file.path));
}

SyncSettingsReadOutcome checkSyncSettingsFile(SyncSettingsFile& file, quint64 reloadRevision)
{
    SyncSettingsReadOutcome outcome;
    const std::unique_lock locker(file.mutex, std::try_to_lock);
    if (!locker.owns_lock()) {
        outcome.kind = SyncSettingsReadOutcome::Busy;
        return outcome;
    }

    const SyncSettingsFingerprint now = SyncSettingsFingerprint::of(file.path);
    if (file.removed || now.sameFile(file.known))
        return outcome;
    outcome = readLocked(file, now);
    // A record at revision 7 passes 8, so a queued write of 7 is skipped when its turn comes.
    if (outcome.kind == SyncSettingsReadOutcome::Read)
        file.savedRevision = reloadRevision;
    return outcome;
}

QString moveSyncSettingsFileAside(SyncSettingsFile& file, QString* error)
{
    const std::lock_guard locker(file.mutex);
    return moveAsideLocked(file, error);
}

bool removeSyncSettingsFile(SyncSettingsFile& file, bool* existed, QString* error)
{
    const std::lock_guard locker(file.mutex);
    // The mutex lets a running write end first; one still queued finds the mark and skips.
    file.removed = true;
    QFile target(file.path);
    *existed = target.exists();
    if (*existed && !target.remove()) {
        *error = target.errorString();
        return false;
    }
    return true;
}
