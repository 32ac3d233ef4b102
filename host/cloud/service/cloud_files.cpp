/*
 * Keeps uploaded files in folders on disk and answers questions about them. An upload makes a task
 * and carries it out within the same call, so the task is already uploaded or failed when its id
 * goes back, and the two status methods merely read the task table. That table lives in memory,
 * while files are looked up on disk at each question, together with the owner by whom access and
 * used storage are decided. The user is found through the caller's device, not taken from the
 * arguments.
 */
#include "cloud/service/cloud_files.h"

#include "cloud/service/client_session.h"
#include "cloud/service/lumo_calls.h"
#include "cloud/wire/file_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QUuid>

namespace {

using namespace qor::cloud;

// A file lies at files/<id>/content/<name>, with the user id in files/<id>/owner. The separate
// content folder keeps an uploaded file that is itself called "owner" from clashing with the owner
// file.
constexpr auto kFilesFolder = "files";
constexpr auto kOwnerFile = "owner";
constexpr auto kContentFolder = "content";
constexpr auto kStorageKey = "storage/totalBytes";

// The error codes of a failed upload, as the suite's readers word them.
constexpr auto kNoError = "0";
// Also reported when the cloud's own folder or file cannot be written, not just for an unreadable
// source.
constexpr auto kUnreadable = "1";
constexpr auto kNoSuchFile = "6";
constexpr auto kNoSpace = "32";

// The fields of a "getFileState" answer that its readers take, and how many it has.
constexpr int kStateFields = 21;
// Positions count from 0 in the answer split at "|". Positions without a constant here stay empty.
constexpr int kPathField = 0;
constexpr int kStateField = 2;
constexpr int kTaskField = 3;
constexpr int kErrorCodeField = 6;
constexpr int kErrorMessageField = 7;
constexpr int kFileIdField = 14;
constexpr int kSizeField = 20;

/// A file id that the service made: 32 hexadecimal digits.
bool isFileId(const QString& id)
{
    // Lower case and without dashes, as QUuid::Id128 writes an id. Ids from clients become folder
    // names, and a text with a slash or a dot does not match.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(id).hasMatch();
}

} // namespace

KCloudFiles::KCloudFiles(KCloudService& service)
    : m_service(service)
{
    // The registered functions hold this object's address, so it must stay in place for as long as
    // the service can call them.
    service.addMethod("uploadFileToCloudNoCache", [this](KClientSession& caller, const KLumoArguments& arguments) {
        return upload(caller, arguments);
    });
    service.addMethod("getNoCacheTasksStatus", [this](KClientSession& caller, const KLumoArguments& arguments) {
        return taskStates(caller, arguments);
    });
    service.addTextListMethod("getFileState", [this](KClientSession& caller, const std::vector<std::string>& texts) {
        return fileState(caller, texts);
    });
}

qor::lumo::GetStorageInfoResult KCloudFiles::storageInfo(KClientSession& caller) const
{
    qor::lumo::GetStorageInfoResult result;
    const QString user = m_service.userOf(caller.deviceId());
    if (user.isEmpty()) {
        result.state = kLumoRefused;
        return result;
    }
    result.usedSize = usedBy(user);
    result.totalSize = storageOf(user);
    return result;
}

qor::lumo::GetCloudFileInfoResult KCloudFiles::fileInfo(KClientSession& caller,
                                                        const qor::lumo::GetCloudFileInfoArg& argument) const
{
    qor::lumo::GetCloudFileInfoResult result;
    const QString user = m_service.userOf(caller.deviceId());
    const QString fileId = QString::fromStdString(argument.fileId);
    // Without a user the disk is not searched. A file of someone else gets the same answer as a
    // missing one, so the caller cannot tell the two apart.
    const auto file = user.isEmpty() ? std::nullopt : stored(fileId);
    if (!file || file->owner != user) {
        result.state = kLumoNoSuchFile;
        return result;
    }
    result.path = file->path.toStdString();
    result.id = argument.fileId;
    result.ids = argument.fileId;
    return result;
}

qor::lumo::LumoIpcResult KCloudFiles::upload(KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = m_service.userOf(caller.deviceId());
    const QString localPath = lumo::argument(arguments, "filePath");
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    if (localPath.isEmpty())
        return lumo::result(kLumoBadArguments);

    const QString taskId = QString::number(m_service.nextId());
    // The reference is good only until the table changes. The steps below, store included, fill in
    // this task but add none.
    Task& task = m_tasks[taskId];
    task.user = user;
    task.localPath = localPath;
    const QString name = lumo::argument(arguments, "fileName");
    // The result becomes a file name inside the content folder, so the client's text goes through
    // ownFileName first. Without a "fileName" the local path is used.
    task.name = qor::cloud::ownFileName(name.isEmpty() ? localPath : name, QStringLiteral("document"));
    store(task, lumo::argument(arguments, "fileId"));

    qor::lumo::CloudItem item;
    item.fileState = task.state;
    item.progress = task.progress;
    item.name = task.name.toStdString();
    item.taskId = taskId.toStdString();
    item.roamingPath = localPath.toStdString();
    item.fileId = task.fileId.toStdString();
    // The item is copied into the function, since the task reference may no longer hold when it
    // runs, and the guarded pointer covers a client that has gone by then.
    m_service.afterReply([caller = QPointer(&caller), item] {
        if (caller)
            caller->sendRecentFileStates({item});
    });
    // Success means that the task exists, not that the file was stored: a failed copy shows in the
    // task's state and in the event.
    return lumo::result(kLumoSuccess, {{"taskId", taskId.toStdString()}});
}

// Stops at the first problem and leaves its code and text in the task. The task's file id is set
// only at the end, so a failed task has none, even when it was to replace an existing file.
void KCloudFiles::store(Task& task, const QString& fileId)
{
    const auto fail = [&task](const char* code, const QString& message) {
        task.state = kFailed;
        task.errorCode = QLatin1String(code);
        task.errorMessage = message;
    };
    const QFileInfo source(task.localPath);
    if (!source.isFile() || !source.isReadable())
        return fail(kUnreadable, QStringLiteral("the file cannot be read"));
    std::optional<StoredFile> earlier;
    if (!fileId.isEmpty()) {
        // A given id must name a file that this user already owns. The lookup also rejects
        // malformed ids, before the id is used below to make a folder.
        earlier = stored(fileId);
        if (!earlier || earlier->owner != task.user)
            return fail(kNoSuchFile, QStringLiteral("no such cloud file"));
    }
    task.size = source.size();
    // A replaced file's size is given back first. With 9 GiB used of 10, replacing a 3 GiB file by
    // one of 4 GiB gives 9 - 3 + 4 = 10, which fits; as a new file it would give 13 and fail.
    if (usedBy(task.user) - (earlier ? earlier->size : 0) + task.size > storageOf(task.user))
        return fail(kNoSpace, QStringLiteral("the cloud storage is full"));

    const QString id = fileId.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : fileId;
    const QDir folder(QDir(filesFolder()).filePath(id));
    if (!folder.mkpath(QLatin1String(kContentFolder)))
        return fail(kUnreadable, QStringLiteral("the cloud cannot store the file"));
    // The owner is written once, before the content; a new version keeps it. If no content
    // follows, the folder has an owner but no file, and lookups and the used storage pass over it.
    if (!earlier) {
        QSaveFile owner(folder.filePath(QLatin1String(kOwnerFile)));
        if (!owner.open(QIODevice::WriteOnly) || owner.write(task.user.toUtf8()) < 0 || !owner.flush()
            || !owner.commit())
            return fail(kUnreadable, QStringLiteral("the cloud cannot store the file"));
    }
    const QString target = folder.filePath(QStringLiteral("%1/%2").arg(QLatin1String(kContentFolder), task.name));
    const QString error = qor::cloud::copyWhole(task.localPath, target);
    if (!error.isEmpty())
        return fail(kUnreadable, error);
    // A new version under another name replaces the old one only now that it is whole.
    if (earlier && QFileInfo(earlier->path) != QFileInfo(target))
        QFile::remove(earlier->path);
    task.state = kUploaded;
    task.progress = 100;
    task.fileId = id;
    task.errorCode = QLatin1String(kNoError);
}

qor::lumo::LumoIpcResult KCloudFiles::taskStates(KClientSession& caller, const KLumoArguments& arguments) const
{
    const QString user = m_service.userOf(caller.deviceId());
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    KLumoArguments states;
    // The task ids are the argument values; the argument names are ignored. The answer is keyed by
    // task id, so {"0": "12"} yields an entry "12". Unknown tasks and those of other users are
    // left out without an error.
    for (const auto& [index, id] : arguments) {
        const QString taskId = QString::fromStdString(id);
        const auto task = m_tasks.constFind(taskId);
        if (task == m_tasks.cend() || task->user != user)
            continue;
        // Every value is a text, as the suite's readers take them.
        const QJsonObject state{
            {QStringLiteral("fileState"), QString::number(task->state)},
            {QStringLiteral("progress"), QString::number(task->progress)},
            {QStringLiteral("name"), task->name},
            {QStringLiteral("fileId"), task->fileId},
            {QStringLiteral("fileSize"), QString::number(task->size)},
            {QStringLiteral("localPath"), task->localPath},
            {QStringLiteral("errorCode"), task->errorCode},
            {QStringLiteral("errorMsg"), task->errorMessage},
        };
        states[id] = QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString();
    }
    return lumo::result(kLumoSuccess, std::move(states));
}

std::map<std::string, std::string> KCloudFiles::fileState(KClientSession& caller,
                                                          const std::vector<std::string>& texts) const
{
    const QString user = m_service.userOf(caller.deviceId());
    // The request is the second text; the first is not looked at. Every refusal is an empty map.
    if (user.isEmpty() || texts.size() < 2)
        return {};
    // The path comes first and may hold a "|" itself: the task id is the last field but one.
    const QStringList request = QString::fromStdString(texts[1]).split(QLatin1Char('|'));
    // "/tmp/a|b.txt|17|x" splits into four parts, and the part at 4 - 2 = 2 is "17". A request
    // without any "|" has one part and counts as an unknown task.
    const auto task = request.size() >= 2 ? m_tasks.constFind(request.at(request.size() - 2)) : m_tasks.cend();
    if (task == m_tasks.cend() || task->user != user)
        return {};
    QStringList fields;
    // All 21 fields exist from the start, so the joined text has 20 separators and each value
    // keeps its position even when its neighbours are empty.
    for (int index = 0; index < kStateFields; ++index)
        fields << QString();
    fields[kPathField] = task->localPath;
    fields[kStateField] = QString::number(task->state);
    fields[kTaskField] = task.key();
    fields[kErrorCodeField] = task->errorCode;
    fields[kErrorMessageField] = task->errorMessage;
    fields[kFileIdField] = task->fileId;
    fields[kSizeField] = QString::number(task->size);
    // The readers split on "|": a message that holds one would shift every field after it.
    fields[kErrorMessageField].replace(QLatin1Char('|'), QLatin1Char('/'));
    // The same holds for the path, so "/tmp/a|b.txt" is reported as "/tmp/a/b.txt". The task
    // itself keeps the real path.
    fields[kPathField].replace(QLatin1Char('|'), QLatin1Char('/'));
    return {{"", fields.join(QLatin1Char('|')).toStdString()}};
}

std::optional<KCloudFiles::StoredFile> KCloudFiles::stored(const QString& fileId) const
{
    // Comes before the id is made part of a path.
    if (!isFileId(fileId))
        return std::nullopt;
    const QDir folder(QDir(filesFolder()).filePath(fileId));
    QFile owner(folder.filePath(QLatin1String(kOwnerFile)));
    if (!owner.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Hidden files are listed too, or an upload whose name begins with a dot would count as
    // missing.
    const QFileInfoList content =
        QDir(folder.filePath(QLatin1String(kContentFolder))).entryInfoList(QDir::Files | QDir::Hidden);
    if (content.isEmpty())
        return std::nullopt;
    // The owner file is read whole and untrimmed, so it must hold the user id and nothing else,
    // not even a line end.
    return StoredFile{QString::fromUtf8(owner.readAll()), content.first().absoluteFilePath(), content.first().size()};
}

// Adds up the sizes from disk at each call, so there is no counter to keep in step. It visits the
// folders of all users, and folders that are incomplete or not named by a file id add nothing.
qint64 KCloudFiles::usedBy(const QString& user) const
{
    qint64 used = 0;
    for (const QString& id : QDir(filesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (const auto file = stored(id); file && file->owner == user)
            used += file->size;
    }
    return used;
}

// The total is the same for every user.
qint64 KCloudFiles::storageOf(const QString&) const
{
    const QSettings settings(QDir(m_service.folder()).filePath(QLatin1String(kSettingsFile)), QSettings::IniFormat);
    bool ok = false;
    const qint64 total = settings.value(QLatin1String(kStorageKey)).toLongLong(&ok);
    // A missing, unreadable or negative value gives the default. 0 is accepted and leaves room for
    // empty files only.
    return ok && total >= 0 ? total : kDefaultStorage;
}

QString KCloudFiles::filesFolder() const
{
    return QDir(m_service.folder()).filePath(QLatin1String(kFilesFolder));
}
