/*
 * Plays another device that asks about documents and checks the push_file_status answers that go
 * out. A get_file_status message names a document by uuid or file id; for an open page the answer
 * comes later, through the event loop, while a document that is not open is answered within the
 * call. The answer repeats the ids it was asked with and adds a status, an edit flag and the
 * position. The last test turns the roles round and sends the question from this PC.
 */
#include "hand_over_fixture.h"

#include <gmock/gmock.h>

namespace {

using DocumentStatus = HandOver;

// A null page gives an empty uuid, which leaves the file id as the only way to find the document.
QJsonObject query(KVelkaSubPage* page, double ftype = 1, const QString& fid = {})
{
    return {{"ftype", ftype}, {"fid", fid}, {"uuid", page ? HandOver::uuidOf(page) : QString()}};
}

TEST_F(DocumentStatus, AnswersTheStateOfEachDocument)
{
    KVelkaQorSubPage* saved = open(writeTemporaryFile("saved.txt", "text"));
    KVelkaQorSubPage* edited = openEdited("edited.txt");
    window->newDocument();
    auto* fresh = qobject_cast<KVelkaQorSubPage*>(window->centralArea()->subPages()->currentSubPage());
    ASSERT_TRUE(saved && edited && fresh);

    // Without a file id, a saved document gives 5, an edited one 6 and a new one never saved 4.
    // The same saved and edited pages asked with a file id give 1 and 2.
    const std::vector<std::pair<QJsonObject, int>> cases{
        {query(saved), 5},
        {query(edited), 6},
        {query(fresh), 4},
        // With a file id the document counts as a cloud one.
        {query(saved, 2, "cloud-1"), 1},
        {query(edited, 2, "cloud-1"), 2},
    };
    for (const auto& [data, status] : cases) {
        // Cleared on each round, so the first push_file_status found is the answer to this query
        // and not to an earlier one.
        cloud().calls.clear();
        receive("get_file_status", data);
        ASSERT_TRUE(waitUntil([&] { return !cloud().messages("push_file_status").empty(); }));
        const QJsonObject answer = cloud().messages("push_file_status").front()["data"].toObject();
        EXPECT_EQ(answer["status"].toInt(), status) << data["uuid"].toString().toStdString();
        EXPECT_EQ(answer["uuid"].toString(), data["uuid"].toString());
        EXPECT_EQ(answer["fid"].toString(), data["fid"].toString());
        EXPECT_TRUE(answer["isEdit"].toBool());
    }
}

TEST_F(DocumentStatus, DocumentThatIsNotOpenIsAnsweredAtOnce)
{
    receive("GET_FILE_STATUS", {{"ftype", 2}, {"fid", "cloud-9"}, {"uuid", ""}});

    // No wait here: the answer must be there when receive returns. Status 3 stands for a document
    // that is not open, and the position is -1. The upper-case message name is accepted too.
    ASSERT_EQ(cloud().messages("push_file_status").size(), 1u);
    const QJsonObject answer = cloud().messages("push_file_status").front()["data"].toObject();
    EXPECT_EQ(answer["status"].toInt(), 3);
    EXPECT_EQ(answer["ftype"].toInt(), 2);
    EXPECT_EQ(answer["fid"].toString(), "cloud-9");
    EXPECT_EQ(answer["uuid"].toString(), "");
    EXPECT_FALSE(answer["isEdit"].toBool());
    EXPECT_EQ(answer["qorPos"].toObject()["endGcp"].toInt(), -1);
}

TEST_F(DocumentStatus, CarriesThePositionInTheDocument)
{
    KVelkaQorSubPage* page = open(writeTemporaryFile("a.txt", "0123456789"));
    ASSERT_TRUE(page);
    // After the seventh of ten characters, so an answer that reported the start or the end of the
    // text would not pass.
    page->setCursorPosition(7);

    receive("get_file_status", query(page));

    ASSERT_TRUE(waitUntil([&] { return !cloud().messages("push_file_status").empty(); }));
    const QJsonObject answer = cloud().messages("push_file_status").front()["data"].toObject();
    EXPECT_EQ(answer["qorPos"].toObject()["endGcp"].toInt(), 7);
    EXPECT_EQ(answer["currentPageIndex"].toInt(), 0);
    EXPECT_TRUE(answer["isEdit"].toBool());
}

TEST_F(DocumentStatus, EveryAskerIsAnswered)
{
    KVelkaQorSubPage* page = open(writeTemporaryFile("a.txt", "text"));
    ASSERT_TRUE(page);

    receive("get_file_status", query(page));
    // Asked again before the first answer is out: the two questions must not be merged into one
    // reply.
    receive("get_file_status", query(page));

    ASSERT_TRUE(waitUntil([&] { return cloud().messages("push_file_status").size() == 2; }));
    for (const QJsonObject& answer : cloud().messages("push_file_status"))
        EXPECT_EQ(answer["data"].toObject()["status"].toInt(), 5);
    // Gives a surplus third answer the chance to arrive before the count is taken again.
    QCoreApplication::processEvents();
    EXPECT_EQ(cloud().messages("push_file_status").size(), 2u);
}

TEST_F(DocumentStatus, PageThatClosesBeforeItAnswersIsReportedNotOpen)
{
    // Guarded, because closing destroys the page while both questions still wait for it.
    QPointer<KVelkaQorSubPage> page = open(writeTemporaryFile("a.txt", "text"));
    ASSERT_TRUE(page);

    receive("get_file_status", query(page));
    receive("get_file_status", query(page));
    page->tryClose();

    ASSERT_TRUE(waitUntil([&] { return cloud().messages("push_file_status").size() == 2; }));
    for (const QJsonObject& answer : cloud().messages("push_file_status")) {
        // Both waiting questions are still answered, but with status 3 and an empty uuid, though
        // they were asked with a uuid.
        EXPECT_EQ(answer["data"].toObject()["status"].toInt(), 3);
        EXPECT_EQ(answer["data"].toObject()["uuid"].toString(), "");
    }
}

TEST_F(DocumentStatus, QuestionOfThisPcGoesToTheNamedDeviceAndTellsWhetherItWent)
{
    const QVariantMap params{{"fileid", "cloud-1"},   {"ftype", 2},      {"uuid", "writer_1_2"},
                             {"appId", "qor-dedivo"}, {"userId", kUser}, {"deviceId", kPeer}};
    EXPECT_TRUE(sync()->queryDocumentStatus(params, nullptr, {}));
    ASSERT_EQ(cloud().messages("get_file_status").size(), 1u);
    EXPECT_EQ(cloud().callsOf("sendFileLabelOnlineMsg").front().argument("device_id"), kPeer);
    const QJsonObject data = cloud().messages("get_file_status").front()["data"].toObject();
    // Only the document's own fields go into the message, with "fileid" renamed to "fid". The
    // device id is an argument of the sending call instead, and the user and app ids are not in
    // the data.
    EXPECT_EQ(data, (QJsonObject{{"ftype", 2}, {"fid", "cloud-1"}, {"uuid", "writer_1_2"}}));

    // From here the proxy refuses the sending call, and both requests must report that by
    // returning false.
    cloud().refused = QStringList{"sendFileLabelOnlineMsg"};
    EXPECT_FALSE(sync()->queryDocumentStatus(params, nullptr, {}));
    EXPECT_FALSE(sync()->requestRelayCloseFile("relay_file", params, nullptr, {}, {}));
}

} // namespace
