#include "hand_over_fixture.h"

#include <QJsonArray>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::StartsWith;

using RelayClose = HandOver;

QJsonObject uploaded(const QString& fileId)
{
    return {{"fileState", "8"}, {"progress", "100"}, {"name", "a.txt"},  {"fileId", fileId},
            {"fileSize", "10"}, {"localPath", ""},   {"errorCode", "0"}, {"errorMsg", ""}};
}

TEST_F(RelayClose, EditedDocumentIsSavedClosedAndUploadedWithItsText)
{
    QPointer<KVelkaQorSubPage> page = openEdited("a.txt");
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();
    const QString uuid = uuidOf(page);

    receiveRelay("relay_file", page);

    // Answered at once, and the text is on disk before the page goes.
    ASSERT_FALSE(cloud().messages("relay_file_respond").empty());
    EXPECT_EQ(cloud().messages("relay_file_respond").front()["data"].toObject()["result"].toInt(), 1);
    EXPECT_EQ(readWholeFile(path), "a.txt edited");
    ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    ASSERT_EQ(cloud().callsOf("uploadFileToCloudNoCache").size(), 1u);
    EXPECT_EQ(cloud().callsOf("uploadFileToCloudNoCache").front().argument("filePath"), path);
    EXPECT_EQ(cloud().callsOf("uploadFileToCloudNoCache").front().argument("fileName"), "a.txt");

    startUpload("task-1");
    answerPoll("task-1", uploaded("cloud-7"));

    EXPECT_THAT(cloud().commands(), ElementsAre("relay_file_respond", "upload_file_begin", "upload_file_success"));
    const QJsonObject success = cloud().messages("upload_file_success").front()["data"].toObject();
    EXPECT_EQ(success["ftype"].toDouble(), 2) << "the peer opens it as the cloud file it now is";
    EXPECT_EQ(success["fid"].toString(), "cloud-7");
    EXPECT_EQ(success["uuid"].toString(), uuid);
}

TEST_F(RelayClose, NeverSavedDocumentIsKeptInTheCacheBackupFolderAndUploadedFromThere)
{
    window->newDocument();
    QPointer<KVelkaQorSubPage> page =
        qobject_cast<KVelkaQorSubPage*>(window->centralArea()->subPages()->currentSubPage());
    ASSERT_TRUE(page);
    page->setText("only here");
    const QString name = page->windowTitle();

    receiveRelay("relay_file", page);

    ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    ASSERT_EQ(cloud().callsOf("uploadFileToCloudNoCache").size(), 1u);
    const QString backup = cloud().callsOf("uploadFileToCloudNoCache").front().argument("filePath");
    EXPECT_EQ(QFileInfo(backup).path(), QDir(cloud().cachePath).filePath("cachebackup"));
    EXPECT_THAT(QFileInfo(backup).fileName().toStdString(), StartsWith((name + ".docx.ZODUREZOVI").toStdString()));
    EXPECT_EQ(readWholeFile(backup), "only here");
    EXPECT_EQ(cloud().callsOf("uploadFileToCloudNoCache").front().argument("fileName"), name + ".docx");
}

TEST_F(RelayClose, BackupNameOfALongTitleFitsAFileName)
{
    const QString backup = KDocumentLabelSync::makeBackupPath(QString(200, QChar(0x6587)) + ".docx");
    const QString fileName = QFileInfo(backup).fileName();
    EXPECT_LE(fileName.toUtf8().size(), 255);
    EXPECT_THAT(fileName.toStdString(), testing::EndsWith(".docx"));
    EXPECT_THAT(fileName.toStdString(), testing::HasSubstr(".ZODUREZOVI"));
    EXPECT_TRUE(QFileInfo(QFileInfo(backup).path()).isDir()) << "the backup folder is made";
}

TEST_F(RelayClose, FailedSaveKeepsTheDocumentAndALaterSaveIsOnlyASave)
{
    QPointer<KVelkaQorSubPage> page = openEdited("a.txt");
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();
    // A folder where the file was: nothing can be written over it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/blocked"));

    receiveRelay("relay_file", page);

    ASSERT_TRUE(waitUntil([&] { return !cloud().messages("upload_file_fail").empty(); }));
    EXPECT_THAT(cloud().commands(), ElementsAre("relay_file_respond", "upload_file_fail"));
    EXPECT_EQ(cloud().messages("upload_file_fail").front()["data"].toObject()["error"].toString(), "other");
    EXPECT_TRUE(isOpen(page));
    EXPECT_TRUE(page->isDirty());
    EXPECT_EQ(page->text(), "a.txt edited");

    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(page->docSave());
    QCoreApplication::processEvents();
    EXPECT_EQ(readWholeFile(path), "a.txt edited");
    EXPECT_TRUE(isOpen(page)) << "the user's own save closes nothing";
    EXPECT_TRUE(cloud().callsOf("uploadFileToCloudNoCache").empty());
}

TEST_F(RelayClose, NoCacheFolderKeepsANewDocumentOpen)
{
    cloud().cachePath.clear();
    window->newDocument();
    QPointer<KVelkaQorSubPage> page =
        qobject_cast<KVelkaQorSubPage*>(window->centralArea()->subPages()->currentSubPage());
    ASSERT_TRUE(page);
    page->setText("only here");

    receiveRelay("relay_file", page);

    ASSERT_TRUE(waitUntil([&] { return !cloud().messages("upload_file_fail").empty(); }));
    EXPECT_THAT(cloud().commands(), ElementsAre("relay_file_respond", "upload_file_fail"));
    EXPECT_TRUE(isOpen(page));
    EXPECT_EQ(page->text(), "only here");
}

TEST_F(RelayClose, CloseFileClosesWithoutSavingAndUploadsTheSavedFile)
{
    QPointer<KVelkaQorSubPage> page = openEdited("a.txt");
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();

    receiveRelay("close_file", page);

    ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    EXPECT_EQ(readWholeFile(path), "saved");
    EXPECT_THAT(cloud().commands(), ElementsAre("close_file_respond"));
    ASSERT_EQ(cloud().callsOf("uploadFileToCloudNoCache").size(), 1u);
    EXPECT_EQ(cloud().callsOf("uploadFileToCloudNoCache").front().argument("filePath"), path);
}

TEST_F(RelayClose, UnknownDocumentIsAnsweredNoLabel)
{
    receive("relay_file", {{"ftype", 1}, {"fid", ""}, {"uuid", "writer_1_2"}});
    receive("close_file", {{"ftype", 2}, {"fid", "nowhere"}, {"uuid", ""}});

    ASSERT_EQ(cloud().messages().size(), 2u);
    for (const QJsonObject& answer : cloud().messages()) {
        EXPECT_EQ(answer["data"].toObject()["result"].toInt(), 2);
        EXPECT_EQ(answer["data"].toObject()["msg"].toString(), "no lable");
    }
}

// Only the signed-in user's own devices may take over, close or look into a document.
TEST_F(RelayClose, RequestsOfAnotherUserChangeNothing)
{
    QPointer<KVelkaQorSubPage> page = openEdited("a.txt");
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();

    for (const char* cmd : {"relay_file", "close_file", "get_file_status"})
        receive(cmd, {{"ftype", 1}, {"fid", ""}, {"uuid", uuidOf(page)}}, "intruder");
    QCoreApplication::processEvents();

    EXPECT_TRUE(isOpen(page));
    EXPECT_TRUE(page->isDirty());
    EXPECT_EQ(readWholeFile(path), "saved");
    EXPECT_TRUE(cloud().messages().empty());
    EXPECT_TRUE(cloud().callsOf("uploadFileToCloudNoCache").empty());
}

TEST_F(RelayClose, NobodySignedInAnswersNobody)
{
    QPointer<KVelkaQorSubPage> page = openEdited("a.txt");
    ASSERT_TRUE(page);
    application.getAccountSDK()->signOut();

    receive("close_file", {{"ftype", 1}, {"fid", ""}, {"uuid", uuidOf(page)}}, "");
    QCoreApplication::processEvents();

    EXPECT_TRUE(isOpen(page));
    EXPECT_TRUE(cloud().messages().empty());
}

TEST_F(RelayClose, UnreadableRequestIsNotAnswered)
{
    for (const QJsonObject& data : {QJsonObject{{"ftype", "1"}, {"uuid", "x"}}, QJsonObject{{"fid", "x"}}})
        receive("relay_file", data);
    QCoreApplication::processEvents();

    EXPECT_TRUE(cloud().messages().empty());
}

} // namespace

namespace {

class CloudRelayClose : public HandOver
{
public:
    KVelkaQorSubPage* openCloudDocument(const QString& fileId, bool edited)
    {
        KVelkaQorSubPage* page = open(writeTemporaryFile("cloud.txt", "saved"));
        if (!page)
            return nullptr;
        page->setCloudFileId(fileId);
        if (edited)
            page->setText("edited");
        return page;
    }

    static qor::lumo::CloudItem cloudState(int state, const QString& fileId)
    {
        qor::lumo::CloudItem item;
        item.fileState = state;
        item.progress = 100;
        item.name = "cloud.txt";
        item.fileId = fileId.toStdString();
        return item;
    }
};

TEST_F(CloudRelayClose, EditedCloudDocumentIsSavedThenClosedAndItsUploadReported)
{
    QPointer<KVelkaQorSubPage> page = openCloudDocument("cloud-5", /*edited=*/true);
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();

    receiveRelay("relay_file", page, 2, "cloud-5");

    ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    EXPECT_EQ(readWholeFile(path), "edited");

    sync()->onRecentFileCloudStateChanged({cloudState(8, "cloud-5")});
    EXPECT_THAT(cloud().commands(), ElementsAre("relay_file_respond", "upload_file_begin", "upload_file_success"));
    EXPECT_EQ(cloud().messages("upload_file_success").front()["data"].toObject()["fid"].toString(), "cloud-5");
}

TEST_F(CloudRelayClose, UnchangedCloudDocumentClosesAtOnce)
{
    QPointer<KVelkaQorSubPage> page = openCloudDocument("cloud-5", /*edited=*/false);
    ASSERT_TRUE(page);

    receiveRelay("relay_file", page, 2, "cloud-5");

    EXPECT_TRUE(waitUntil([&] { return !isOpen(page); }));
}

TEST_F(CloudRelayClose, CloseFileClosesACloudDocumentWithoutSaving)
{
    QPointer<KVelkaQorSubPage> page = openCloudDocument("cloud-5", /*edited=*/true);
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();

    receiveRelay("close_file", page, 2, "CLOUD-5");

    ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    EXPECT_EQ(readWholeFile(path), "saved");
    EXPECT_EQ(cloud().messages("close_file_respond").front()["data"].toObject()["result"].toInt(), 1);
}

TEST_F(CloudRelayClose, FailedSaveOfACloudDocumentKeepsItOpen)
{
    QPointer<KVelkaQorSubPage> page = openCloudDocument("cloud-5", /*edited=*/true);
    ASSERT_TRUE(page);
    const QString path = page->getDocPath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/blocked"));

    receiveRelay("relay_file", page, 2, "cloud-5");

    ASSERT_TRUE(waitUntil([&] { return !cloud().messages("upload_file_fail").empty(); }));
    EXPECT_TRUE(isOpen(page));
    EXPECT_EQ(page->text(), "edited");
}

} // namespace

namespace {

/// The answer of a cloud file state query: `fields` fields, with the code, message, relay key and size in place.
KRpcResponse fileStateAnswer(int fields, const QString& code, const QString& key)
{
    QVector<QString> parts(fields);
    parts[6] = code;
    parts[7] = "no room";
    if (fields > 14)
        parts[14] = key;
    if (fields > 20)
        parts[20] = "42";
    return KRpcResponse{{QString(), parts.toList().join('|')}};
}

TEST_F(CloudRelayClose, FailedCloudUploadIsExplainedByItsFileState)
{
    for (const int fields : {21, 20}) {
        SCOPED_TRACE(fields);
        cloud().calls.clear();
        QPointer<KVelkaQorSubPage> page = openCloudDocument("cloud-5", /*edited=*/true);
        ASSERT_TRUE(page);
        receiveRelay("relay_file", page, 2, "cloud-5");
        ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
        qor::lumo::CloudItem failed = cloudState(7, "cloud-5");
        failed.taskId = "task-9";
        failed.roamingPath = "/roaming/cloud.txt";
        sync()->onRecentFileCloudStateChanged({failed});
        const auto queries = cloud().callsOf("getFileState");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries.front().list.value(1), "/roaming/cloud.txt|false|true|task-9|cloudFileState");

        cloud().answer(queries.front(), fileStateAnswer(fields, "32", "cloud-5"));

        const auto failures = cloud().messages("upload_file_fail");
        if (fields == 21) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures.front()["data"].toObject()["error"].toString(), "exceed_space");
            EXPECT_EQ(failures.front()["data"].toObject()["fsize"].toInt(), 42);
        } else {
            EXPECT_TRUE(failures.empty());
        }
    }
}

} // namespace
