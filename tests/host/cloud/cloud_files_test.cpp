/*
 * Uploads local files through test devices and checks the task state, the pushed file state and
 * the stored copy that the service reports. Each test starts from a running service and joins
 * devices under one or two users, which shows what a second device of the same user may reach and
 * what a stranger may not. An upload yields a task id, the task's state yields a file id, and the
 * file id leads to the served path.
 */
#include "cloud/wire/cloud_client.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>

#include <gmock/gmock.h>

using testing::SizeIs;

namespace {

// Creates the parent folders first, since QFile does not. The file is closed when the function
// ends, so the bytes are on disk before the caller uses the path.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray contentOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class CloudFilesTest : public CloudServiceTestBase
{
protected:
    /// Starts an upload; its task id, or empty when refused.
    static QString upload(TestDevice& device, const QString& path, const QString& name, const QString& fileId = {})
    {
        auto result = device.call("uploadFileToCloudNoCache", {{"groupId", ""},
                                                               {"parentId", ""},
                                                               {"filePath", path.toStdString()},
                                                               {"fileName", name.toStdString()},
                                                               {"fileId", fileId.toStdString()},
                                                               {"autoRename", "1"}});
        // A reply with state 0 but no "taskId" also ends as an empty string, because operator[]
        // adds an empty entry for a missing key.
        return result.state == 0 ? QString::fromStdString(result.resultMap["taskId"]) : QString();
    }

    static QJsonObject taskState(TestDevice& device, const QString& taskId)
    {
        auto result = device.call("getNoCacheTasksStatus", {{"0", taskId.toStdString()}});
        // The reply is keyed by the task id itself, with the state as JSON text. An id that the
        // service does not report on gives an empty object.
        return QJsonDocument::fromJson(QByteArray::fromStdString(result.resultMap[taskId.toStdString()])).object();
    }

    static qor::lumo::GetCloudFileInfoResult fileInfo(TestDevice& device, const QString& fileId)
    {
        std::optional<qor::lumo::GetCloudFileInfoResult> answer;
        qor::lumo::GetCloudFileInfoArg argument;
        argument.fileId = fileId.toStdString();
        device.client().getCloudFileInfo(argument, [&](bool ok, const auto& result) {
            answer = result;
            // A call that failed gets -1, so tests that expect a state above 0 accept only a
            // refusal by the service, not a broken call.
            if (!ok)
                answer->state = -1;
        });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(qor::lumo::GetCloudFileInfoResult());
    }
};

TEST_F(CloudFilesTest, AnUploadIsKeptWholeAndServedToItsOwnerAlone)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    const auto stranger = join("home-c", "u2");
    // Sizes below are in bytes, not characters: the two Chinese characters take three bytes each
    // in UTF-8, so these 29 characters make 33 bytes.
    const QByteArray text("line one\nzwei & drei | %2 漢字\n");
    const QString path = writeFile(temporaryPath("local/notes.txt"), text);

    // The name tries to climb out of the folder and carries characters that act as separators or
    // placeholders elsewhere. Only the leading "../../" may be dropped; "a&b|%2 報告.txt" must
    // survive unchanged.
    const QString taskId = upload(*a, path, "../../a&b|%2 報告.txt");
    ASSERT_FALSE(taskId.isEmpty());
    const QJsonObject state = taskState(*a, taskId);
    for (const char* key :
         {"fileState", "progress", "name", "fileId", "fileSize", "localPath", "errorCode", "errorMsg"})
        EXPECT_TRUE(state.value(key).isString()) << key;
    EXPECT_EQ(state.value("fileState").toString(), "8");
    EXPECT_EQ(state.value("name").toString(), "a&b|%2 報告.txt");
    EXPECT_EQ(state.value("fileSize").toString(), QString::number(text.size()));
    EXPECT_EQ(state.value("errorCode").toString(), "0");
    const QString fileId = state.value("fileId").toString();
    ASSERT_FALSE(fileId.isEmpty());
    // The file state is pushed separately from the task's answer, so it has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return a->recentFileStates().size() == 1; }));
    EXPECT_EQ(a->recentFileStates().at(0).fileState, 8);
    EXPECT_EQ(a->recentFileStates().at(0).fileId, fileId.toStdString());
    EXPECT_EQ(a->recentFileStates().at(0).taskId, taskId.toStdString());

    // Asked from the user's other device, which shows that the file belongs to the user and not to
    // the uploading device.
    const auto served = fileInfo(*b, fileId);
    ASSERT_EQ(served.state, 0);
    EXPECT_EQ(contentOf(served.path), text);
    EXPECT_EQ(QFileInfo(QString::fromStdString(served.path)).fileName(), "a&b|%2 報告.txt");
    EXPECT_GT(fileInfo(*stranger, fileId).state, 0);
    // A file id with a path in front must be refused even for the owner, not resolved to a file.
    EXPECT_GT(fileInfo(*b, "../" + fileId).state, 0);
    EXPECT_TRUE(taskState(*stranger, taskId).isEmpty());

    qor::lumo::GetStorageInfoArg storage;
    std::optional<qor::lumo::GetStorageInfoResult> used;
    b->client().getStorageInfo(storage, [&](bool ok, const auto& result) {
        if (ok)
            used = result;
    });
    ASSERT_TRUE(waitUntil([&] { return used.has_value(); }));
    EXPECT_EQ(used->state, 0);
    // Holds because this upload is the only one in the service's folder, which is named after the
    // test.
    EXPECT_EQ(used->usedSize, text.size());
    EXPECT_GT(used->totalSize, used->usedSize);
}

TEST_F(CloudFilesTest, ASavedCloudDocumentReplacesItsFileUnderTheSameId)
{
    const auto a = join("home-a", "u1");
    const QString first = upload(*a, writeFile(temporaryPath("one/doc.txt"), "first"), "doc.txt");
    const QString fileId = taskState(*a, first).value("fileId").toString();
    // Passing the known file id turns the upload into a replacement; the texts differ in length
    // and content, so a stale or partly overwritten file would show.
    const QString second = upload(*a, writeFile(temporaryPath("two/doc.txt"), "second, longer"), "doc.txt", fileId);
    EXPECT_EQ(taskState(*a, second).value("fileId").toString(), fileId);
    EXPECT_EQ(contentOf(fileInfo(*a, fileId).path), "second, longer");

    const auto stranger = join("home-c", "u2");
    const QString foreign = upload(*stranger, writeFile(temporaryPath("three/doc.txt"), "mine"), "doc.txt", fileId);
    // The foreign upload still gets a task, and the refusal shows in that task's state. The
    // owner's content is read again to prove that it was not touched.
    EXPECT_EQ(taskState(*stranger, foreign).value("fileState").toString(), "7");
    EXPECT_EQ(contentOf(fileInfo(*a, fileId).path), "second, longer");
}

TEST_F(CloudFilesTest, AFailedUploadSaysWhyInItsStateAndItsFileState)
{
    // The temporary QSettings writes its value out when it is destroyed at the end of this
    // statement, before the upload. The service is already running by then, so it has to pick up
    // the limit of 4 bytes while it runs; the file below has 20.
    QSettings(QDir(service.folder()).filePath("qor-cloud.ini"), QSettings::IniFormat).setValue("storage/totalBytes", 4);
    const auto a = join("home-a", "u1");
    const QString path = writeFile(temporaryPath("local/big|name.txt"), "more than four bytes");
    const QString full = upload(*a, path, "big.txt");
    const QJsonObject state = taskState(*a, full);
    EXPECT_EQ(state.value("fileState").toString(), "7");
    EXPECT_EQ(state.value("errorCode").toString(), "32");
    EXPECT_TRUE(state.value("fileId").toString().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return a->recentFileStates().size() == 1; }));
    EXPECT_EQ(a->recentFileStates().at(0).fileState, 7);

    // This file is never written, so the upload fails for a reason other than the storage limit.
    const QString missing = upload(*a, temporaryPath("local/gone.txt"), "gone.txt");
    EXPECT_EQ(taskState(*a, missing).value("fileState").toString(), "7");
    EXPECT_NE(taskState(*a, missing).value("errorCode").toString(), "0");

    std::optional<std::map<std::string, std::string>> answer;
    a->client().rpcCall("getFileState",
                        {"1", QStringLiteral("%1|false|true|%2|cloudFileState").arg(path, full).toStdString()},
                        [&](bool ok, const std::map<std::string, std::string>& result) {
                            if (ok)
                                answer = result;
                        });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    const QStringList fields = QString::fromStdString(answer->at("")).split('|');
    // Asserted, not just expected, because the checks below index up to field 20.
    ASSERT_THAT(fields, SizeIs(21));
    EXPECT_EQ(fields.at(6), "32");
    EXPECT_FALSE(fields.at(7).isEmpty());
    EXPECT_EQ(fields.at(20), QString::number(QByteArray("more than four bytes").size()));
}

TEST_F(CloudFilesTest, NobodySignedInUploadsNothing)
{
    // The device connects without a user; the connection itself must work, and only the upload is
    // turned down.
    const auto nobody = join("home-a", "");
    EXPECT_TRUE(upload(*nobody, writeFile(temporaryPath("local/a.txt"), "a"), "a.txt").isEmpty());
}

} // namespace
