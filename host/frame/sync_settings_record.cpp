/*
 * Keeps the tree of one record in memory, answers reads from it and carries changes to the file. A
 * change raises `m_revision` and, outside a batch, starts a timer; the timer hands the tree to the
 * writer, and the outcome returns through the event loop to `finishWrite`, which schedules a retry
 * or whatever changed meanwhile. The record is pending while its revision exceeds the file's
 * `savedRevision`. Changes from outside enter through `checkOutsideChange`, which takes over the
 * new tree or writes the one in memory again. Pointers into the tree are cached, so they must be
 * dropped when the cursor moves or groups go away.
 */
#include "frame/sync_settings_record.h"

#include "frame/sync_settings_log.h"
#include "frame/sync_settings_writer.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Gathers the changes of a burst into one write and still leaves most of the 100 ms in which a change must reach the
// disk.
constexpr auto kWriteDelay = 20ms;
constexpr auto kFirstRetry = 100ms;
constexpr auto kLongestRetry = 5000ms;
constexpr int kLongestRetryStep = 6;
constexpr auto kSecondLook = 100ms;
constexpr int kSyncFailed = 1;
constexpr int kVersionChanged = 0;

// Doubles with each failure: 100 ms after the first, 200 after the second, 3200 after the sixth,
// and 5000 from the seventh on, where 6400 is cut to the limit. The cap on the step keeps the
// shift small however long the failures go on. `failedWrites` must be at least 1, since a negative
// shift is undefined.
std::chrono::milliseconds retryDelay(int failedWrites)
{
    return std::min<std::chrono::milliseconds>(kFirstRetry * (1 << std::min(failedWrites - 1, kLongestRetryStep)),
                                               kLongestRetry);
}

} // namespace

SyncSettingsRecord::SyncSettingsRecord(QString userId, QString appId, std::shared_ptr<SyncSettingsFile> file,
                                       qint64 sizeLimit, const SyncSettingsRecordServices& services)
    : m_userId(std::move(userId))
    , m_appId(std::move(appId))
    , m_file(std::move(file))
    , m_sizeLimit(sizeLimit)
    , m_services(services)
{
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &SyncSettingsRecord::startWrite);
}

void SyncSettingsRecord::beginGroup(const QString& group)
{
    // An empty name goes on the cursor as well, so that its `endGroup` has something to take off.
    m_cursor.append(group);
    forgetCurrent();
}

void SyncSettingsRecord::endGroup()
{
    if (!m_cursor.isEmpty())
        m_cursor.removeLast();
    forgetCurrent();
}

void SyncSettingsRecord::setValue(const QString& key, const QString& value)
{
    if (key.isEmpty())
        return;
    // Compared through the read-only path first, so storing the same value again makes no group,
    // copies nothing and causes no write.
    if (const SyncSettingsGroup* group = current()) {
        const QString* stored = group->value(key);
        if (stored && *stored == value)
            return;
    }
    writableCurrent()->setValue(key, value);
    changed();
}

QString SyncSettingsRecord::value(const QString& key, const QString& defaultValue) const
{
    const SyncSettingsGroup* group = current();
    const QString* stored = group ? group->value(key) : nullptr;
    // Only a null pointer counts as absent: a stored empty string is returned as it is, not
    // replaced by the default.
    return stored ? *stored : defaultValue;
}

void SyncSettingsRecord::remove(const QString& name)
{
    const SyncSettingsGroup* group = current();
    if (name.isEmpty() || !group || (!group->value(name) && !group->child(name)))
        return;
    // Not null, because `current` has just found this group along the same names.
    findCurrent(/*create=*/false)->remove(name);
    dropEmptyGroupsOnCursor();
    changed();
}

QStringList SyncSettingsRecord::childKeys() const
{
    const SyncSettingsGroup* group = current();
    return group ? group->keyNames() : QStringList();
}

QStringList SyncSettingsRecord::childGroups() const
{
    const SyncSettingsGroup* group = current();
    return group ? group->childNames() : QStringList();
}

void SyncSettingsRecord::removeGroups(const QStringList& groups)
{
    const SyncSettingsGroup* group = current();
    // Without this test, a list of unknown names would raise the revision and write the same
    // content again.
    if (!group || std::none_of(groups.begin(), groups.end(), [&](const QString& name) { return group->child(name); }))
        return;
    findCurrent(/*create=*/false)->removeChildren(QSet<QString>(groups.begin(), groups.end()));
    dropEmptyGroupsOnCursor();
    changed();
}

void SyncSettingsRecord::clear()
{
    if (m_root.isEmpty())
        return;
    m_root = {};
    // The cached pointers led into the old tree. The cursor itself stays, so the next `setValue`
    // makes its groups anew.
    forgetCurrent();
    changed();
}

void SyncSettingsRecord::setBatch(bool on)
{
    if (on) {
        ++m_batchDepth;
        return;
    }
    if (m_batchDepth == 0)
        return;
    // Batches nest: after on, on, off the depth is 1 and the write still waits. The outermost end
    // schedules one write for the changes of the whole batch.
    if (--m_batchDepth == 0 && isPending())
        scheduleWrite(kWriteDelay);
}

int SyncSettingsRecord::sync()
{
    if (!isPending())
        return 0;
    m_writeTimer.stop();
    m_writable = nullptr;
    // Runs on the calling thread and past the writer's queue, even inside a batch. It waits for a
    // write under way, and an older one still queued is skipped later. If the running write has
    // just saved this revision, the outcome is Skipped, which counts as success.
    const SyncSettingsWriteOutcome outcome = writeSyncSettingsFile(*m_file, m_root, m_revision);
    finishWrite(outcome);
    return outcome.kind == SyncSettingsWriteOutcome::Failed ? kSyncFailed : 0;
}

int SyncSettingsRecord::pull()
{
    if (m_retired)
        return kSyncFailed;
    checkOutsideChange();
    // Tells only that the record is still in use, not what the check found or whether it was put
    // off.
    return 0;
}

int SyncSettingsRecord::resolveConflict(const ISyncConflictHandler* handler)
{
    if (!handler || m_retired)
        return kSyncFailed;
    if (!handler->useMine())
        return pull();
    // Counted as a change, so that the next write puts this version over whatever the file holds.
    changed();
    return 0;
}

void SyncSettingsRecord::commit()
{
    // Inside a batch this does nothing, as the end of the batch schedules the write. The zero
    // delay still goes through the event loop, and after a failure the retry delay applies.
    if (m_batchDepth == 0 && isPending())
        scheduleWrite(0ms);
}

void SyncSettingsRecord::registerNotify(const SyncSettingsNotify& notify)
{
    // An empty callback is dropped here because `reload` calls them without a test.
    if (notify)
        m_notifies.append(notify);
}

bool SyncSettingsRecord::isPending() const
{
    // The saved revision is atomic because this reads it without the mutex while another thread
    // may be storing it.
    return !m_retired && m_revision > m_file->savedRevision;
}

void SyncSettingsRecord::open()
{
    // Opening leaves both revisions as they are, 0 in a new record, so what was just read is not
    // pending and no callback is told.
    SyncSettingsReadOutcome outcome = openSyncSettingsFile(*m_file);
    if (outcome.kind == SyncSettingsReadOutcome::Read)
        m_root = std::move(outcome.tree);
    else if (outcome.kind == SyncSettingsReadOutcome::Unreadable)
        setAsideUnreadable(outcome.error);
    forgetCurrent();
    watch();
}

void SyncSettingsRecord::checkOutsideChange()
{
    if (m_retired)
        return;
    // The file takes the next revision as its own; `reload` must raise `m_revision` by the same
    // one, or the record would look pending or miss its next change.
    SyncSettingsReadOutcome outcome = checkSyncSettingsFile(*m_file, m_revision + 1);
    switch (outcome.kind) {
    case SyncSettingsReadOutcome::Unchanged:
        break;
    case SyncSettingsReadOutcome::Busy:
        // `finishWrite` makes up for the check. The return skips the reset below, so a first look
        // at an unreadable file stays remembered.
        m_checkAfterWrite = true;
        return;
    case SyncSettingsReadOutcome::Read:
        reload(std::move(outcome.tree));
        break;
    case SyncSettingsReadOutcome::Missing:
        // Whoever deleted it did not go through the store. Emptying the record here would close every tab in it, and
        // lose the groups that nobody writes again.
        if (m_root.isEmpty())
            break;
        logSyncSettings(&KxLoggerLite::writeWarning,
                        QStringLiteral("%1 was deleted from outside; writing it again").arg(m_file->path));
        // The tree in memory is complete, so a higher revision is enough to bring the whole file
        // back.
        changed();
        break;
    case SyncSettingsReadOutcome::Unreadable: {
        // The first look differs from `m_unreadableSeen`, so it is remembered and repeated after
        // 100 ms. If the second finds the same metadata, the file is moved aside; if its writer
        // went on meanwhile, the wait starts over.
        const SyncSettingsFingerprint seen = SyncSettingsFingerprint::of(m_file->path);
        if (!seen.sameFile(m_unreadableSeen)) {
            m_unreadableSeen = seen;
            QTimer::singleShot(kSecondLook, this, &SyncSettingsRecord::checkOutsideChange);
            return;
        }
        setAsideUnreadable(outcome.error);
        changed();
        break;
    }
    }
    // A later unreadable version gets two looks of its own.
    m_unreadableSeen = {};
    watch();
}

void SyncSettingsRecord::retire()
{
    // `isPending` is false from here on, so `sync`, `commit` and the outcome of a queued write
    // schedule nothing more.
    m_retired = true;
    m_writeTimer.stop();
}

const SyncSettingsGroup* SyncSettingsRecord::current() const
{
    // Null is a valid answer, for a group that does not exist yet, so a flag rather than the
    // pointer tells whether the cache holds.
    if (m_currentKnown)
        return m_current;
    const SyncSettingsGroup* group = &m_root;
    for (const QString& name : m_cursor) {
        // Empty names are passed over: the cursor `a`, empty, `b` leads to `b` within `a`. The
        // first missing group ends the walk with null.
        if (!name.isEmpty() && !(group = group->child(name)))
            break;
    }
    m_current = group;
    m_currentKnown = true;
    return m_current;
}

SyncSettingsGroup* SyncSettingsRecord::writableCurrent()
{
    if (!m_writable)
        m_writable = findCurrent(/*create=*/true);
    // The walk may have made or copied groups, so reads must go to the same group from now on.
    m_current = m_writable;
    m_currentKnown = true;
    return m_writable;
}

void SyncSettingsRecord::forgetCurrent()
{
    m_currentKnown = false;
    m_writable = nullptr;
}

SyncSettingsGroup* SyncSettingsRecord::findCurrent(bool create)
{
    SyncSettingsGroup* group = &m_root;
    for (const QString& name : m_cursor) {
        if (name.isEmpty())
            continue;
        group = create ? &group->ensureChild(name) : group->child(name);
        if (!group)
            return nullptr;
    }
    return group;
}

// A group lives as long as something lies below it, so that a removal leaves no empty group for `childGroups`.
void SyncSettingsRecord::dropEmptyGroupsOnCursor()
{
    std::vector<SyncSettingsGroup*> path{&m_root};
    QStringList names;
    for (const QString& name : m_cursor) {
        if (name.isEmpty())
            continue;
        SyncSettingsGroup* child = path.back()->child(name);
        if (!child)
            return;
        path.push_back(child);
        names.append(name);
    }
    // `path[0]` is the root, and `path[n]` bears `names[n - 1]`. With the cursor at a/b/c, c
    // empty, b holding only c and a holding a key, c goes first, then b, which is empty by then,
    // and the loop stops at a. The root is not removed.
    for (std::size_t depth = path.size() - 1; depth > 0 && path[depth]->isEmpty(); --depth)
        path[depth - 1]->removeChildren({names.at(int(depth) - 1)});
    forgetCurrent();
}

void SyncSettingsRecord::changed()
{
    ++m_revision;
    // A write that is due already comes soon enough, and asking a timer how soon costs a clock read per change.
    if (m_batchDepth == 0 && !m_writeTimer.isActive())
        scheduleWrite(kWriteDelay);
}

void SyncSettingsRecord::scheduleWrite(std::chrono::milliseconds delay)
{
    if (m_retired)
        return;
    // Holds for new changes too: after three failures a change waits 400 ms instead of 20, so
    // steady changes do not defeat the growing delay.
    if (m_failedWrites > 0)
        delay = std::max(delay, retryDelay(m_failedWrites));
    // A running timer is brought forward but not put off; otherwise a steady stream of changes
    // could delay the write without end.
    if (!m_writeTimer.isActive() || m_writeTimer.remainingTimeAsDuration() > delay)
        m_writeTimer.start(delay);
}

void SyncSettingsRecord::startWrite()
{
    // A batch may have begun after the timer was started; its end schedules the write again.
    if (m_batchDepth > 0 || !isPending())
        return;
    // The writer shares the tree from now on: the next change copies what it touches first.
    m_writable = nullptr;
    // Tree and revision go together: a change made while this write runs has a higher revision and
    // stays pending. The outcome is posted, so that `finishWrite` runs on the record's own thread.
    m_services.writer.submit(m_file, m_root, m_revision, [this](const SyncSettingsWriteOutcome& outcome) {
        // Records live until the writer has stopped, so this one is still there.
        QMetaObject::invokeMethod(
            this, [this, outcome] { finishWrite(outcome); }, Qt::QueuedConnection);
    });
}

void SyncSettingsRecord::finishWrite(const SyncSettingsWriteOutcome& outcome)
{
    switch (outcome.kind) {
    case SyncSettingsWriteOutcome::Skipped:
        break;
    case SyncSettingsWriteOutcome::Written:
        if (m_failedWrites > 0)
            logSyncSettings(&KxLoggerLite::writeInfo, QStringLiteral("%1 written after %2 failed attempts")
                                                          .arg(m_file->path, QString::number(m_failedWrites)));
        m_failedWrites = 0;
        // Reports only the step over the limit: with a limit of 100 bytes, writes of 120, 130, 90
        // and 120 call it for the first and the last. A file of exactly 100 is not over.
        if (outcome.size > m_sizeLimit && !std::exchange(m_overSize, true))
            m_services.overSize(*this, outcome.size);
        m_overSize = outcome.size > m_sizeLimit;
        watch();
        break;
    case SyncSettingsWriteOutcome::Failed:
        // Counted before the log line, so the delay it names is the one `scheduleWrite` applies
        // below.
        ++m_failedWrites;
        logSyncSettings(&KxLoggerLite::writeError,
                        QStringLiteral("cannot write %1: %2; the file keeps its last version, retrying in %3 ms")
                            .arg(m_file->path, outcome.error, QString::number(retryDelay(m_failedWrites).count())));
        break;
    }
    // Covers a failed write as well as changes made while the write ran.
    if (isPending())
        scheduleWrite(kWriteDelay);
    // Cleared before the check, which may set it again if it meets another write.
    if (std::exchange(m_checkAfterWrite, false))
        checkOutsideChange();
}

void SyncSettingsRecord::reload(SyncSettingsGroup tree)
{
    if (isPending())
        logSyncSettings(&KxLoggerLite::writeWarning,
                        QStringLiteral("%1 was changed by another writer; its version replaces changes not yet written")
                            .arg(m_file->path));
    else
        logSyncSettings(&KxLoggerLite::writeInfo,
                        QStringLiteral("%1 was changed by another writer; reloaded").arg(m_file->path));
    // The file holds this revision now; see `checkSyncSettingsFile`.
    ++m_revision;
    m_root = std::move(tree);
    forgetCurrent();
    // The write it was due to start belonged to the tree just replaced.
    m_writeTimer.stop();
    m_failedWrites = 0;
    // Copied, because a callback may register another one during the loop. They run last, when
    // tree, revision and cursor cache fit together again.
    const QList<SyncSettingsNotify> notifies = m_notifies;
    for (const SyncSettingsNotify& notify : notifies)
        notify(kVersionChanged, 0);
}

void SyncSettingsRecord::setAsideUnreadable(const QString& reason)
{
    QString error;
    // A failure needs no return value: the mark left in the file makes the next write try the move
    // again.
    const QString aside = moveSyncSettingsFileAside(*m_file, &error);
    if (aside.isEmpty())
        logSyncSettings(&KxLoggerLite::writeError,
                        QStringLiteral("cannot read %1 (%2) and %3; nothing is written over it until it can be moved")
                            .arg(m_file->path, reason, error));
    else
        logSyncSettings(&KxLoggerLite::writeError,
                        QStringLiteral("cannot read %1 (%2); moved it to %3").arg(m_file->path, reason, aside));
}

void SyncSettingsRecord::watch()
{
    const QString folder = QFileInfo(m_file->path).path();
    // Records of one user share a folder, so it may be watched already. Its events also report a
    // file that appears or is replaced.
    if (!m_services.watcher.directories().contains(folder) && QFileInfo::exists(folder))
        m_services.watcher.addPath(folder);
    // The watcher drops a file once it is renamed or deleted, and a write replaces the file, so
    // the path has to be added again afterwards.
    if (!m_services.watcher.files().contains(m_file->path) && QFileInfo::exists(m_file->path))
        m_services.watcher.addPath(m_file->path);
}
