/*
 * Follows a document that is handed to another device by way of the cloud, from the relay request
 * to the last message the peer hears. The request is answered first, then the upload call gets a
 * task id, and status polls for that id decide between upload_file_success and upload_file_fail. A
 * test plays the service by answering the recorded calls itself, so it has to keep to this order.
 * The fixture's taskState() builds the states that those polls return.
 */
#include "hand_over_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

class Upload : public HandOver
{
public:
    /// A saved, unchanged document handed over: it closes at once and its upload starts.
    void handOverSavedDocument()
    {
        // The failing assertions in this helper leave the helper but not the test that called it.
        // Waiting for the page to close also means that the member below is null when the test
        // goes on.
        page = open(writeTemporaryFile("a.txt", "saved"));
        ASSERT_TRUE(page);
        receiveRelay("relay_file", page);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(page); }));
    }

    // The service gives numbers as text, even size and progress. In these tests "7" ends a task as
    // failed, "8" as done, and "3" reports progress.
    static QJsonObject taskState(const QString& state, const QString& errorCode, const QString& progress = "0")
    {
        return {
            {"fileState", state}, {"progress", progress}, {"name", "a.txt"},        {"fileId", "cloud-7"},
            {"fileSize", "5"},    {"localPath", ""},      {"errorCode", errorCode}, {"errorMsg", "service says no"}};
    }

    QString failure() const
    {
        // Anything but exactly one failure message gives an empty string, so comparing the result
        // with a word also checks that the peer was told once.
        const auto failures = cloud().messages("upload_file_fail");
        return failures.size() == 1 ? failures.front()["data"].toObject()["error"].toString() : QString();
    }

    // A guarded pointer, because the page is destroyed while a test still holds it.
    QPointer<KVelkaQorSubPage> page;
};

// However an upload goes wrong, the device that asked hears it once, after the answer that took the request on.
TEST_F(Upload, EveryUploadThatGoesWrongTellsThePeerOnce)
{
    // Each entry pairs a name with the step that makes the upload fail after the hand-over. "not
    // sent" has an empty step since the call is refused earlier, and "no task" is a successful
    // answer that lacks a task id.
    const std::vector<std::pair<const char*, std::function<void(Upload&)>>> failures{
        {"not sent", [](Upload&) {}},
        {"refused",
         [](Upload& test) {
             test.cloud().answer(test.cloud().callsOf("uploadFileToCloudNoCache").back(), true,
                                 RecordingFrameProxy::result(3));
         }},
        {"no task",
         [](Upload& test) { test.cloud().answer(test.cloud().callsOf("uploadFileToCloudNoCache").back(), true); }},
        {"status lost",
         [](Upload& test) {
             test.startUpload("task-1");
             test.answerPoll("task-1", {}, /*ok=*/false);
         }},
        {"failed without a reason",
         [](Upload& test) {
             test.startUpload("task-1");
             test.answerPoll("task-1", taskState("7", "0"));
         }},
    };
    for (const auto& [name, goWrong] : failures) {
        SCOPED_TRACE(name);
        // Without this, the first command and the number of failures would include those of
        // earlier passes.
        cloud().calls.clear();
        // Has to be set before the hand-over, which is what starts the upload. The other passes
        // need the empty list, or their upload call would be refused too.
        cloud().refused = QString(name) == "not sent" ? QStringList{"uploadFileToCloudNoCache"} : QStringList{};
        handOverSavedDocument();
        goWrong(*this);
        ASSERT_TRUE(waitUntil([&] { return !cloud().messages("upload_file_fail").empty(); }));
        // Gives a second failure message the chance to arrive, so that failure() would notice it.
        QCoreApplication::processEvents();
        EXPECT_EQ(cloud().commands().front(), "relay_file_respond");
        EXPECT_EQ(failure(), "other");
    }
}

TEST_F(Upload, FailureWordsFollowTheServiceCode)
{
    handOverSavedDocument();
    startUpload("task-1");
    // A progress of "-1" is passed on to the peer as 100.
    answerPoll("task-1", taskState("3", "0", "-1"));
    // Error code "32" becomes the word "exceed_space", whereas the test above gets "other" for
    // code "0". The service's own text goes along unchanged, and the size "5" turns into a number.
    answerPoll("task-1", taskState("7", "32"));

    EXPECT_THAT(cloud().commands(),
                ElementsAre("relay_file_respond", "upload_file_begin", "upload_file_update", "upload_file_fail"));
    EXPECT_EQ(cloud().messages("upload_file_update").front()["data"].toObject()["progress"].toInt(), 100);
    const QJsonObject fail = cloud().messages("upload_file_fail").front()["data"].toObject();
    EXPECT_EQ(fail["error"].toString(), "exceed_space");
    EXPECT_EQ(fail["msg"].toString(), "service says no");
    EXPECT_EQ(fail["fsize"].toDouble(), 5);
}

TEST(UploadWords, AFileTooLargeForTheTierIsWordedByTheTier)
{
    const std::pair<int, const char*> cases[] = {
        {KVelkaCloudSvrProxy::VipNormal, "exceed_limit"},      {KVelkaCloudSvrProxy::VipBasic, "exceed_limit"},
        {KVelkaCloudSvrProxy::VipQor, "exceed_vip_limit"},     {KVelkaCloudSvrProxy::VipSuper, "exceed_vip_limit"},
        {KVelkaCloudSvrProxy::VipCompany, "exceed_vip_limit"}, {7, ""},
    };
    // The normal and basic tiers share one word and the three others another. The number 7 is none
    // of the tiers named above and gets an empty word.
    for (const auto& [tier, word] : cases)
        EXPECT_EQ(KDocumentLabelSync::sizeLimitWord(tier), QLatin1String(word)) << tier;
}

TEST_F(Upload, UploadsStartedTogetherShareTheirPollsAndEndEachOnItsOwn)
{
    QPointer<KVelkaQorSubPage> first = open(writeTemporaryFile("first.txt", "1"));
    QPointer<KVelkaQorSubPage> second = open(writeTemporaryFile("second.txt", "2"));
    ASSERT_TRUE(first && second);
    // Read while the page is still open; the hand-over closes it, and the final check needs the id
    // to tell the two documents apart.
    const QString firstUuid = uuidOf(first);
    receiveRelay("relay_file", first);
    receiveRelay("relay_file", second);
    const auto uploads = cloud().callsOf("uploadFileToCloudNoCache");
    ASSERT_EQ(uploads.size(), 2u);
    cloud().answer(uploads[0], true, RecordingFrameProxy::result(0, {{"taskId", "task-a"}}));
    cloud().answer(uploads[1], true, RecordingFrameProxy::result(0, {{"taskId", "task-b"}}));

    // One status call asks for both tasks, with the ids under the numbered arguments "0" and "1".
    ASSERT_TRUE(waitUntil([&] { return !cloud().callsOf("getNoCacheTasksStatus").empty(); }));
    const auto poll = cloud().callsOf("getNoCacheTasksStatus").front();
    EXPECT_EQ(poll.argument("0"), "task-a");
    EXPECT_EQ(poll.argument("1"), "task-b");
    const auto text = [](const QJsonObject& state) {
        return QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString();
    };
    // A single reply ends both uploads, one well and one badly. The state of a task nobody started
    // is ignored; otherwise there would be two success messages.
    cloud().answer(poll, true,
                   RecordingFrameProxy::result(0, {{"task-a", text(taskState("8", "0"))},
                                                   {"task-b", text(taskState("7", "32"))},
                                                   {"task-unknown", text(taskState("8", "0"))}}));

    EXPECT_EQ(cloud().messages("upload_file_success").size(), 1u);
    EXPECT_EQ(failure(), "exceed_space");
    EXPECT_EQ(cloud().messages("upload_file_success").front()["data"].toObject()["uuid"].toString(), firstUuid);
}

} // namespace
