/*
 * Hands out one live settings record per pair of user and app id and keeps the records in step
 * with their files. Ids are checked before a key or path is built from them; the first request
 * opens the record, and later ones get the same object until it is removed. `m_records` keeps even
 * removed records until the store goes, so pointers handed out earlier stay valid, while
 * `m_liveRecords` only finds those in use. File events gather in one short timer, after which the
 * live records are checked. Pending changes are written directly when the application quits and
 * when the store is destroyed.
 */
#include "frame/sync_settings_store.h"

#include "frame/sync_settings_log.h"
#include "frame/sync_settings_record.h"
#include "frame/sync_settings_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

constexpr auto kDefaultUser = "default";
constexpr auto kRecordSuffix = ".cfg";
constexpr auto kKeySeparator = '/';
// Leaves room in a file name of 255 bytes for the suffix and for the mark of a file moved aside.
constexpr int kLongestIdBytes = 200;
// Lets another writer finish its change of a folder before the store looks at it.
constexpr auto kOutsideChangeSettle = 20ms;
constexpr auto kSizeLimitOption = "defaultMMapFileSize";
// What the add-on asks for when it gives a limit at all.
constexpr qint64 kDefaultSizeLimit = qint64{2} * 1024 * 1024;

QString storedUser(const QString& userId)
{
    // The empty id and the id `default` therefore mean the same record.
    return userId.isEmpty() ? QString(kDefaultUser) : userId;
}

// An id is a file or folder name of its own, never a path: it cannot leave its folder or mean another record's file.
bool isUsableId(const QString& id)
{
    // Invalid UTF-16 is replaced on the way to UTF-8, so two different ids could end up with one
    // file name.
    if (id.isEmpty() || id == "." || id == ".." || !id.isValidUtf16())
        return false;
    for (const QChar character : id) {
        if (character == '/' || character.category() == QChar::Other_Control)
            return false;
    }
    // Counted in bytes, as the file system does: 100 characters of three bytes each are 300 and
    // too long. An id of 200 bytes with the suffix (4), the mark (12) and the time (19) makes 235,
    // which leaves 20 for a counter.
    return id.toUtf8().size() <= kLongestIdBytes;
}

bool hasRecord(const QString& userId, const QString& appId)
{
    return isUsableId(storedUser(userId)) && isUsableId(appId);
}

// The key of a record. Neither id holds the separator, so keys of two records never meet, nor meet a user id.
QString recordKey(const QString& userId, const QString& appId)
{
    return storedUser(userId) + kKeySeparator + appId;
}

} // namespace

KSyncSettingsStore::KSyncSettingsStore(const QString& rootFolder, QObject* parent)
    : KSyncSettingsManager(parent)
    , m_rootFolder(QDir(rootFolder).absolutePath())
    , m_writer(std::make_unique<SyncSettingsWriter>())
    , m_services(
          new SyncSettingsRecordServices{*m_writer, m_watcher, [this](const SyncSettingsRecord& record, qint64 size) {
                                             reportOverSize(record, size);
                                         }})
{
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(kOutsideChangeSettle);
    connect(&m_checkTimer, &QTimer::timeout, this, &KSyncSettingsStore::checkOutsideChanges);
    // A running timer is not started again, so a burst of events leads to one check 20 ms after
    // its first event, and steady events cannot put the check off.
    const auto scheduleCheck = [this] {
        if (!m_checkTimer.isActive())
            m_checkTimer.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, scheduleCheck);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, scheduleCheck);
    // The store may outlive the event loop, so changes are written when the loop ends and not just
    // in the destructor.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KSyncSettingsStore::syncAll);
}

KSyncSettingsStore::~KSyncSettingsStore()
{
    // The writer's callbacks point into the records, so it has to stop before they are destroyed.
    // What it left unwritten is still pending and is written by the next line.
    m_writer->stop();
    syncAll();
}

QString KSyncSettingsStore::getSettingsKey(const QString& userId, const QString& appId) const
{
    // The user alone has a key too: `u1` and `mail` give `u1/mail`, while `u1` with an empty app
    // id gives `u1`.
    if (appId.isEmpty())
        return isUsableId(storedUser(userId)) ? storedUser(userId) : QString();
    return hasRecord(userId, appId) ? recordKey(userId, appId) : QString();
}

ISyncSettingsController* KSyncSettingsStore::getUserSettings(const QString& userId, const QString& appId,
                                                             const QVariantMap& options)
{
    if (!hasRecord(userId, appId)) {
        // A refused id can be of any length and hold line breaks, so it is cut and percent-encoded
        // for the log.
        logSyncSettings(&KxLoggerLite::writeWarning,
                        QStringLiteral("no settings record for user \"%1\" and app id \"%2\": not a file name")
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(userId.left(kLongestIdBytes))),
                                 QString::fromLatin1(QUrl::toPercentEncoding(appId.left(kLongestIdBytes)))));
        return nullptr;
    }
    const QString key = recordKey(userId, appId);
    // A live record keeps the size limit of its first request; the options of later calls are not
    // looked at.
    if (SyncSettingsRecord* record = m_liveRecords.value(key))
        return record;

    const QString path = getDefaultSyncCfgFilePath(userId, appId);
    const QString folder = QFileInfo(path).path();
    // Not fatal: the record works in memory, and each write tries to make the folder again.
    if (!QDir().mkpath(folder))
        logSyncSettings(&KxLoggerLite::writeError, QStringLiteral("cannot make the folder %1").arg(folder));
    // A missing option or one that is no number converts to 0, which selects the default of
    // 2'097'152 bytes, as a negative number does.
    const qint64 sizeLimit = options.value(kSizeLimitOption).toLongLong();
    auto record =
        std::make_unique<SyncSettingsRecord>(storedUser(userId), appId, std::make_shared<SyncSettingsFile>(path),
                                             sizeLimit > 0 ? sizeLimit : kDefaultSizeLimit, *m_services);
    // Read before the record is handed out, so the caller finds the stored values at once.
    record->open();
    m_liveRecords.insert(key, record.get());
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

bool KSyncSettingsStore::removeUserSettings(const QString& userId, const QString& appId)
{
    if (!hasRecord(userId, appId))
        return false;
    // Taken out of the live records first, so a later request for the same ids gets a new record
    // whose file is not marked as removed.
    SyncSettingsRecord* record = m_liveRecords.take(recordKey(userId, appId));
    // A live record's own file object must be used, since queued writes hold the same one and find
    // the mark there.
    const auto file =
        record ? record->file() : std::make_shared<SyncSettingsFile>(getDefaultSyncCfgFilePath(userId, appId));
    // Before the deletion, so that the record schedules no further write.
    if (record)
        record->retire();

    bool existed = false;
    QString error;
    if (!removeSyncSettingsFile(*file, &existed, &error)) {
        logSyncSettings(&KxLoggerLite::writeError, QStringLiteral("cannot delete %1: %2").arg(file->path, error));
        return false;
    }
    // Also true for a record that lived only in memory and had no file yet.
    return existed || record;
}

QList<ISyncSettingsController*> KSyncSettingsStore::getPendingSettings() const
{
    QList<ISyncSettingsController*> pending;
    for (const auto& record : m_records) {
        // Removed records are still in the list, but a retired one is not pending.
        if (record->isPending())
            pending.append(record.get());
    }
    return pending;
}

QString KSyncSettingsStore::getDefaultSyncCfgFilePath(const QString& userId, const QString& appId) const
{
    if (!hasRecord(userId, appId))
        return {};
    return m_rootFolder + '/' + storedUser(userId) + '/' + appId + kRecordSuffix;
}

void KSyncSettingsStore::syncAll()
{
    // Returns at once for a record with nothing pending, so calling this on quitting and again in
    // the destructor writes nothing twice.
    for (const auto& record : m_records)
        record->sync();
}

void KSyncSettingsStore::reportOverSize(const SyncSettingsRecord& record, qint64 size)
{
    logSyncSettings(&KxLoggerLite::writeWarning,
                    QStringLiteral("%1 is over size: %2 bytes").arg(record.file()->path, QString::number(size)));
    emit settingsFileOverSize(record.userId(), record.appId(), size);
}

void KSyncSettingsStore::checkOutsideChanges()
{
    // A callback may open or remove records meanwhile.
    const QList<SyncSettingsRecord*> records = m_liveRecords.values();
    // A record removed by an earlier callback is still owned by `m_records` and returns at once
    // because it is retired. One opened meanwhile is not in the copy, but has just been read.
    for (SyncSettingsRecord* record : records)
        record->checkOutsideChange();
}
