#include "frame/backup_manager.h"

#include "frame/frame_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

namespace {

constexpr auto kRunsFolder = "runs";
constexpr auto kMarkerSuffix = ".lock";
constexpr auto kUpdateRecord = "before-update.json";
constexpr auto kUnsavedFolder = "unsaved";

QString markerPath(const QString& runsFolder, qint64 pid)
{
    return QDir(runsFolder).filePath(QString::number(pid) + kMarkerSuffix);
}

} // namespace

KVelkaBackupManager::KVelkaBackupManager(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{
}

KVelkaBackupManager::~KVelkaBackupManager() = default;

bool KVelkaBackupManager::start()
{
    if (m_marker)
        return true;
    const QString runs = QDir(m_folder).filePath(kRunsFolder);
    if (!QDir().mkpath(runs)) {
        frame_log::error(frame_log::format("backup: cannot make the folder %1", runs));
        return false;
    }
    findCrashedRuns();
    takeUpdateRecord();

    auto marker = std::make_unique<QLockFile>(markerPath(runs, QCoreApplication::applicationPid()));
    // Only a dead owner makes a marker stale, never its age: a run may last for weeks.
    marker->setStaleLockTime(0);
    if (!marker->tryLock(0)) {
        frame_log::error(frame_log::format("backup: cannot set the run marker %1 (error %2)",
                                           markerPath(runs, QCoreApplication::applicationPid()),
                                           QString::number(marker->error())));
        return false;
    }
    m_marker = std::move(marker);
    return true;
}

void KVelkaBackupManager::stop()
{
    if (m_marker)
        m_marker->unlock();
    m_marker.reset();
}

bool KVelkaBackupManager::hasCrash() const
{
    return !m_crashedPids.isEmpty();
}

int KVelkaBackupManager::recoverCount() const
{
    return m_crashedPids.size();
}

QString KVelkaBackupManager::recoverPid() const
{
    return m_crashedPids.isEmpty() ? QString() : m_crashedPids.constLast();
}

bool KVelkaBackupManager::isNeedRecoverFileBeforUpdate() const
{
    return m_needRecoverBeforeUpdate;
}

QMap<QString, QStringList> KVelkaBackupManager::getLastOpenFilesBeforUpdate() const
{
    return m_filesBeforeUpdate;
}

bool KVelkaBackupManager::saveOpenFilesBeforeUpdate(const QMap<QString, QStringList>& files)
{
    QJsonObject record;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        record.insert(it.key(), QJsonArray::fromStringList(it.value()));
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(QDir(m_folder).filePath(kUpdateRecord));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(record).toJson();
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

QString KVelkaBackupManager::keepUnsavedCopy(const QString& title, const QString& text)
{
    static int counter = 0;
    const QString folder = QDir(m_folder).filePath(kUnsavedFolder);
    // The title comes from outside: only its file-name part is used, and never an empty or dotted one.
    QString name = QFileInfo(title).fileName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("document");
    QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2-%3-%4")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")),
                 QString::number(QCoreApplication::applicationPid()), QString::number(++counter), name));
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush()
        || !file.commit()) {
        frame_log::error(frame_log::format("backup: cannot keep the unsaved changes of \"%1\" in %2", title, path));
        return {};
    }
    frame_log::warning(frame_log::format("backup: the unsaved changes of \"%1\" are kept in %2", title, path));
    return path;
}

void KVelkaBackupManager::findCrashedRuns()
{
    const QDir runs(QDir(m_folder).filePath(kRunsFolder));
    const auto markers =
        runs.entryInfoList({QStringLiteral("*") + kMarkerSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : markers) {
        QLockFile marker(info.filePath());
        marker.setStaleLockTime(0);
        qint64 pid = 0;
        QString host, application;
        if (!marker.getLockInfo(&pid, &host, &application))
            continue;
        if (pid == QCoreApplication::applicationPid())
            continue;
        // A marker that can be taken belonged to a process that is gone without removing it.
        if (!marker.tryLock(0))
            continue;
        marker.unlock();
        m_crashedPids.append(QString::number(pid));
        frame_log::warning(frame_log::format("backup: the run of process %1 (%2) ended without stopping",
                                             QString::number(pid), application));
    }
}

void KVelkaBackupManager::takeUpdateRecord()
{
    QFile file(QDir(m_folder).filePath(kUpdateRecord));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        frame_log::error(frame_log::format("backup: cannot read %1: %2", file.fileName(), file.errorString()));
        return;
    }
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        QStringList paths;
        for (const QJsonValue path : it.value().toArray())
            if (!path.toString().isEmpty())
                paths.append(path.toString());
        if (!paths.isEmpty())
            m_filesBeforeUpdate.insert(it.key(), paths);
    }
    m_needRecoverBeforeUpdate = !m_filesBeforeUpdate.isEmpty();
    // The record serves one start only.
    if (!file.remove())
        frame_log::error(frame_log::format("backup: cannot remove %1: %2", file.fileName(), file.errorString()));
}
