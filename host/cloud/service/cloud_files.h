#pragma once

#include "cloud/service/cloud_service.h"

#include <QHash>
#include <QString>

#include <optional>

class KClientSession;

/// The users' files in the cloud. A shell uploads a local file ("uploadFileToCloudNoCache"), follows the upload's
/// task ("getNoCacheTasksStatus", "getFileState", and the states it is sent), and gets a file back by its id
/// ("getCloudFileInfo"). Files lie in the folder "files" of the service, one folder per file id with the file under
/// its name and its owner, so that they outlive the service; each user's files count against the storage that the
/// service's settings give them ("getStorageInfo").
class KCloudFiles
{
public:
    /// The storage of a user unless "storage/totalBytes" of the service's settings file says otherwise.
    static constexpr qint64 kDefaultStorage = qint64(10) * 1024 * 1024 * 1024;
    /// The settings file in the service's folder.
    static constexpr auto kSettingsFile = "qor-cloud.ini";
    /// Task states.
    enum State : int {
        kUploading = 3,
        kFailed = 7,
        kUploaded = 8,
    };

    explicit KCloudFiles(KCloudService& service);

    qor::lumo::GetStorageInfoResult storageInfo(KClientSession& caller) const;
    /// Where the caller's file of that id lies; `kLumoNoSuchFile` for a file of another user or none.
    qor::lumo::GetCloudFileInfoResult fileInfo(KClientSession& caller,
                                               const qor::lumo::GetCloudFileInfoArg& argument) const;

private:
    struct Task
    {
        QString user;
        int state = kUploading;
        int progress = 0;
        QString name;
        QString fileId;
        qint64 size = 0;
        QString localPath;
        QString errorCode;
        QString errorMessage;
    };
    struct StoredFile
    {
        QString owner;
        QString path;
        qint64 size = 0;
    };

    qor::lumo::LumoIpcResult upload(KClientSession& caller, const KLumoArguments& arguments);
    qor::lumo::LumoIpcResult taskStates(KClientSession& caller, const KLumoArguments& arguments) const;
    std::map<std::string, std::string> fileState(KClientSession& caller, const std::vector<std::string>& texts) const;

    /// Copies the task's file into the cloud as `fileId` (new when empty), or says why not in the task.
    void store(Task& task, const QString& fileId);
    std::optional<StoredFile> stored(const QString& fileId) const;
    qint64 usedBy(const QString& user) const;
    qint64 storageOf(const QString& user) const;
    QString filesFolder() const;

    KCloudService& m_service;
    QHash<QString, Task> m_tasks;
};
