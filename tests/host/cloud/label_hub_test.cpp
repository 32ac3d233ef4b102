/*
 * Follows the labels of open files from the device that reports them to the devices that follow
 * it. Labels are set with updateFileLabelStatus, and get_labels makes a device a follower until it
 * sends stop_sync_label; the service then sends it push_labels messages holding the full list of
 * one device. The helpers decode these messages and count them by sender. As pushes may be merged
 * and come with a delay, the tests wait for a count or a list size and do not expect one push per
 * change.
 */
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

/// The labels of the last push from `deviceId` that `follower` received, as "uuid:ftype:fid:fname:fformat".
QStringList lastPush(const TestDevice& follower, const QString& deviceId)
{
    // Cleared at each matching push, so only the newest list remains. An empty result can mean an
    // empty push or none at all; pushesFrom() tells the two apart.
    QStringList labels;
    for (const QJsonObject& message : follower.labelMessages(QStringLiteral("push_labels"))) {
        if (message.value("device_id").toString() != deviceId)
            continue;
        labels.clear();
        // The payload is base64 text around a JSON object, whose own "data" holds the labels.
        const QJsonObject body = objectOf(QByteArray::fromBase64(message.value("data").toString().toLatin1()));
        for (const QJsonValue value : body.value("data").toArray()) {
            const QJsonObject label = value.toObject();
            labels << QStringLiteral("%1:%2:%3:%4:%5")
                          .arg(label.value("uuid").toString(), QString::number(label.value("ftype").toDouble()),
                               label.value("fid").toString(), label.value("fname").toString(),
                               label.value("fformat").toString());
        }
    }
    return labels;
}

// Counts over the whole test, since received messages are never removed; the comparison adds 1 or
// 0.
int pushesFrom(const TestDevice& follower, const QString& deviceId)
{
    int count = 0;
    for (const QJsonObject& message : follower.labelMessages(QStringLiteral("push_labels")))
        count += message.value("device_id").toString() == deviceId;
    return count;
}

/// The messages that other devices sent, leaving out the service's own request for labels.
QList<QJsonObject> fromPeers(const TestDevice& device)
{
    QList<QJsonObject> messages = device.labelMessages();
    // The service sends get_all_labels at a sign-in, so it would disturb the counts of messages
    // from peers.
    messages.erase(
        std::remove_if(messages.begin(), messages.end(),
                       [](const QJsonObject& message) { return message.value("cmd").toString() == "get_all_labels"; }),
        messages.end());
    return messages;
}

// Returns the state of the call, 0 on success. The defaults suit commands that use only some of
// the fields: "close" needs no more than the uuid, "title" adds a name.
int label(TestDevice& device, const char* cmd, const char* uuid, const char* type = "0", const char* fileId = "",
          const char* name = "", const char* format = "")
{
    return device
        .call("updateFileLabelStatus", {{"cmd", cmd},
                                        {"fileType", type},
                                        {"fileId", fileId},
                                        {"uuid", uuid},
                                        {"name", name},
                                        {"format", format},
                                        {"pid", "1"}})
        .state;
}

using LabelHubTest = CloudServiceTestBase;

TEST_F(LabelHubTest, AFollowerIsPushedEveryChangeOfTheOtherDevicesUntilItStops)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    const auto stranger = join("home-c", "u2");
    // The witness follows from the start to the end and serves as a clock for the moment when b no
    // longer gets pushes.
    const auto witness = join("home-d", "u1");
    ASSERT_EQ(witness->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    ASSERT_EQ(label(*a, "open", "writer_1_10", "1", "", "a.docx", "writer"), 0);
    ASSERT_EQ(label(*a, "open", "vek_1_20", "2", "F1", "b.xlsx", "vek"), 0);
    ASSERT_EQ(label(*stranger, "open", "writer_9_9", "1", "", "secret.docx", "writer"), 0);

    // A new follower first gets what is already open, in one push for both labels.
    ASSERT_EQ(b->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    ASSERT_TRUE(waitUntil([&] { return pushesFrom(*b, "home-a") == 1; }));
    // The writer label was opened first but comes second: the list is not in the order of opening.
    EXPECT_THAT(lastPush(*b, "home-a"), ElementsAre("vek_1_20:2:F1:b.xlsx:vek", "writer_1_10:1::a.docx:writer"));
    EXPECT_EQ(pushesFrom(*b, "home-c"), 0);

    // A title changes only the name, a cloud id only the id and type; several changes make one push.
    label(*a, "title", "writer_1_10", "0", "", "a & b|%2 報告.docx");
    label(*a, "cloud_file_id", "writer_1_10", "2", "F2");
    label(*a, "close", "vek_1_20");
    // The close is the last of the three changes, and only it brings the list down from two labels
    // to one. A list of one therefore holds the new title and cloud id as well.
    ASSERT_TRUE(waitUntil([&] { return lastPush(*b, "home-a").size() == 1; }));
    EXPECT_THAT(lastPush(*b, "home-a"), ElementsAre("writer_1_10:2:F2:a & b|%2 報告.docx:writer"));
    // One push came at the start, so the three changes may add two at most.
    EXPECT_LE(pushesFrom(*b, "home-a"), 3);
    EXPECT_THAT(a->labelMessages("push_labels"), IsEmpty());

    ASSERT_EQ(b->sendLabelMessage({}, {{"cmd", "stop_sync_label"}}), 0);
    // Taken after the stop was confirmed, as a push may still have gone out before it.
    const int pushes = pushesFrom(*b, "home-a");
    label(*a, "open", "ppt_1_30", "1", "", "c.pptx", "ppt");
    // Pushes go out together: once the one who still follows has it, the one who stopped would have had it too.
    ASSERT_TRUE(waitUntil([&] { return lastPush(*witness, "home-a").size() == 2; }));
    EXPECT_EQ(pushesFrom(*b, "home-a"), pushes);
}

// One message has a named target, the other none. The named one goes to home-a alone, the other to
// a and c, but neither back to b nor to the other user.
TEST_F(LabelHubTest, AMessageReachesItsTargetWithTheSendersIds)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    const auto c = join("home-c", "u1");
    const auto stranger = join("home-d", "u2");
    // The name is full of characters that often serve as separators or escapes, to show that the
    // message comes through unchanged.
    const QJsonObject relay{{"cmd", "relay_file"},
                            {"data", QJsonObject{{"ftype", 1},
                                                 {"fid", ""},
                                                 {"uuid", "writer_1_10"},
                                                 {"name", "a&b|c%2=漢字"},
                                                 {"upload_conf", QJsonObject()}}}};
    ASSERT_EQ(b->sendLabelMessage("home-a", relay), 0);
    const QJsonObject status{{"cmd", "get_file_status"},
                             {"data", QJsonObject{{"ftype", 1}, {"fid", "x&y|z"}, {"uuid", "writer_1_10"}}}};
    ASSERT_EQ(b->sendLabelMessage({}, status), 0);
    // a expects both messages and c only the status query, so two and one complete the delivery.
    ASSERT_TRUE(waitUntil([&] { return fromPeers(*a).size() == 2 && fromPeers(*c).size() == 1; }));

    const QJsonObject relayed = a->labelMessages("relay_file").value(0);
    EXPECT_EQ(relayed.value("device_id").toString(), "home-b");
    EXPECT_EQ(relayed.value("user_id").toString(), "u1");
    EXPECT_EQ(relayed.value("app_id").toString(), "qor-dedivo");
    // relay_file carries its data as base64. Decoded, it must equal the sent JSON byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(relayed.value("data").toString().toLatin1()),
              QJsonDocument(relay).toJson(QJsonDocument::Compact));
    // The status query travels as plain text, to every other device of the user.
    EXPECT_EQ(a->labelMessages("get_file_status").value(0).value("data").toString().toUtf8(),
              QJsonDocument(status).toJson(QJsonDocument::Compact));
    EXPECT_EQ(c->labelMessages("get_file_status").size(), 1);
    EXPECT_THAT(fromPeers(*b), IsEmpty());
    EXPECT_THAT(fromPeers(*stranger), IsEmpty());
}

// Three reasons for a refusal: nobody signed in, a message without "cmd", and a check for online
// devices when the target home-z never joined.
TEST_F(LabelHubTest, AMessageIsRefusedWithoutASignInOrAnOnlineTarget)
{
    const auto a = join("home-a", "u1");
    const auto nobody = join("home-b", "");
    EXPECT_GT(nobody->sendLabelMessage({}, {{"cmd", "relay_file"}, {"data", QJsonObject()}}), 0);
    EXPECT_GT(a->sendLabelMessage({}, {{"data", QJsonObject()}}), 0);
    const auto checked = a->call("sendFileLabelOnlineMsg", {{"device_id", "home-z"},
                                                            {"data", R"({"cmd":"get_file_status","data":{}})"},
                                                            {"check_online_device_count", "true"}});
    EXPECT_GT(checked.state, 0);
}

TEST_F(LabelHubTest, ASignedInDeviceIsAskedForItsLabelsAndForgottenWhenItSignsOut)
{
    // b joins first, so it is there to be told of a's later sign-out and sign-in.
    const auto b = join("home-b", "u1");
    const auto a = join("home-a", "u1");
    ASSERT_TRUE(waitUntil([&] { return a->labelMessages("get_all_labels").size() == 1; }));
    // The request for labels carries the receiver's own device id, so the id alone does not mark
    // it as a peer's message.
    EXPECT_EQ(a->labelMessages("get_all_labels").value(0).value("device_id").toString(), "home-a");
    label(*a, "open", "writer_1_10", "1", "", "a.docx", "writer");
    ASSERT_EQ(b->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    ASSERT_TRUE(waitUntil([&] { return lastPush(*b, "home-a").size() == 1; }));

    // Before any status has come this gives an empty object, whose type reads as 0, so the waits
    // below simply go on.
    const auto lastChange = [&] {
        const QList<QJsonObject> statuses = b->deviceStatuses();
        return statuses.isEmpty() ? QJsonObject() : statuses.last().value("devices").toArray().at(0).toObject();
    };
    a->signIn({});
    ASSERT_TRUE(waitUntil([&] { return lastChange().value("type").toInt() == 2; }));
    EXPECT_EQ(lastChange().value("identify_info").toObject().value("device_id").toString(), "home-a");
    EXPECT_TRUE(lastChange().value("update_keys").isArray());

    a->signIn("u1");
    // Asking for the labels again marks the new sign-in as complete; following before that might
    // still show the state before it.
    ASSERT_TRUE(waitUntil([&] { return a->labelMessages("get_all_labels").size() == 2; }));
    ASSERT_EQ(b->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    // At least two, as the sign-out may cause a push of its own. The count has to be awaited
    // first, because lastPush() is also empty when nothing has come.
    ASSERT_TRUE(waitUntil([&] { return pushesFrom(*b, "home-a") >= 2; }));
    // The label opened before the sign-out is gone, although a never closed it.
    EXPECT_THAT(lastPush(*b, "home-a"), IsEmpty());
}

TEST_F(LabelHubTest, ADeviceListReplyIsFollowedByTheLabelsAgain)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    label(*a, "open", "writer_1_10", "1", "", "a.docx", "writer");
    ASSERT_EQ(b->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    ASSERT_TRUE(waitUntil([&] { return pushesFrom(*b, "home-a") == 1; }));
    // {2, 2} is the request for the device list. No label has changed since the first push, so the
    // second one can only stem from this reply.
    ASSERT_EQ(b->request({2, 2}).code, 0);
    ASSERT_TRUE(waitUntil([&] { return pushesFrom(*b, "home-a") == 2; }));
    EXPECT_THAT(lastPush(*b, "home-a"), ElementsAre("writer_1_10:1::a.docx:writer"));
}

TEST_F(LabelHubTest, ATagQueryCountsOnlyCopiesBeyondTheSourcesOwn)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    const auto c = join("home-c", "u1");
    label(*a, "open", "writer_1_10", "2", "F1", "a.docx", "writer");
    label(*b, "open", "writer_2_10", "2", "F1", "a.docx", "writer");
    // Gives the answer as "fileid:status", in the order of the ids asked for.
    const auto query = [&](const char* fileIds) {
        const auto result = b->call("batchQueryFilesTags",
                                    {{"userId", "u1"}, {"tagId", "1"}, {"fileIds", fileIds}, {"timeout", "3000"}});
        QStringList states;
        for (const QJsonValue entry :
             objectOf(QByteArray::fromStdString(result.resultMap.at("response"))).value("tagfiles").toArray())
            states << entry.toObject().value("fileid").toString() + ":" + entry.toObject().value("status").toString();
        return states;
    };
    // F1 is open on a and on b, which asks, and still counts as closed.
    EXPECT_THAT(query("F1"), ElementsAre("F1:close"));
    // A third copy tips the result to open. Its id is written in lower case, so ids are matched
    // without regard to case, while the answer keeps the spelling of the query.
    label(*c, "open", "writer_3_10", "2", "f1", "a.docx", "writer");
    EXPECT_THAT(query("F1,F9"), ElementsAre("F1:open", "F9:close"));
}

} // namespace
