/*
 * Drives KCommunicatorIpc against a recording cloud proxy, which keeps each outgoing call and lets
 * the test play the service's part. A request goes through two stages: cloud.answer() settles the
 * call itself, giving a send its task id or confirming a subscription, and cloud.broadcast() then
 * delivers replies and notices. Replies are matched by task id and notices by operation, so most
 * tests must answer a call before they broadcast to it.
 */
#include "softbus/business/communicator_ipc.h"

#include "softbus/protocol/wire_codec.h"

#include "host/uikit/with_application.h"
#include "recording_cloud.h"
#include "support/recorded_lines.h"

#include <gmock/gmock.h>

using namespace SoftBus;
using namespace SoftBus::Business;
using testing::ElementsAre;

namespace {

using Heard = std::vector<std::pair<int, CommunicationContent>>;

// The fixed operation is that of a send; replies find their callback by the task id, so tests vary
// just that and the done flag.
std::string envelopeText(qint64 taskId, bool done, const QString& body = "{}")
{
    CommunicationContent content;
    content.taskId = taskId;
    content.done = done;
    content.body = body;
    content.operation = {2, 8};
    return Protocol::communicationContentToJson(content);
}

// The envelope goes in as a string, not as a nested object, so its JSON is encoded twice. The code
// beside it is the bus's own and is what the callback gets first.
QJsonObject reply(qint64 taskId, bool done, int code = 0)
{
    return {
        {"__method__", "send"}, {"__return__", QString::fromStdString(envelopeText(taskId, done))}, {"__code__", code}};
}

// A notice keeps the default task id. The action, itself a JSON text naming type and ability,
// decides which subscriptions hear it.
QJsonObject notice(const QString& action, int code = 0, const QString& body = "{}")
{
    CommunicationContent content;
    content.body = body;
    return {{"__method__", "listenMessage"},
            {"__return__", QString::fromStdString(Protocol::communicationContentToJson(content))},
            {"__code__", code},
            {"__action__", action}};
}

class CommunicatorIpcTest : public WithApplication<RecordingCloudApplication>
{
protected:
    // The callback holds the list by reference, and the channel may keep the callback longer than
    // a test's block. Nothing may be broadcast to it once its list is gone; a list declared inside
    // a loop relies on the channel having dropped the callback by the end of the round.
    ContentCallback recorder(Heard& heard, CobLifeState answer = CobLifeState::Continue)
    {
        return [&heard, answer](int code, const CommunicationContent& content) {
            heard.emplace_back(code, content);
            return answer;
        };
    }

    std::vector<int> codesOf(const Heard& heard)
    {
        std::vector<int> codes;
        for (const auto& [code, content] : heard)
            codes.push_back(code);
        return codes;
    }

    RecordingCloudProxy& cloud = *application.cloud;
    int reconnections = 0;
    // Declared after the counter that its callback changes, so it is destroyed before it.
    KCommunicatorIpc channel{[this] { ++reconnections; }};
};

} // namespace

TEST_F(CommunicatorIpcTest, EachRequestIsOneCallOfTheService)
{
    CommunicationContent content;
    content.operation = {2, 8};
    EXPECT_EQ(channel.send(content, [](int, const auto&) { return CobLifeState::Finished; }), 0);
    EXPECT_EQ(channel.listenMessage({1, 3}, [](int, const auto&) { return CobLifeState::Finished; }), 0);

    ASSERT_EQ(cloud.calls.size(), 2u);
    EXPECT_EQ(cloud.calls[0].callName, "lumoIpcCall");
    EXPECT_EQ(cloud.calls[0].argument.nameSpace, "");
    EXPECT_EQ(cloud.calls[0].argument.method, "requestSoftBusCommunicator");
    // The content is compared as exact text: its keys come out in alphabetical order, and a task
    // id of -1 marks a send that has no task yet.
    EXPECT_THAT(
        cloud.calls[0].argument.argMap,
        ElementsAre(std::pair<const std::string, std::string>("__method__", "send"),
                    std::pair<const std::string, std::string>(
                        "content",
                        R"({"body":"","channelType":0,"done":false,"operation":{"ability":8,"type":2},"taskId":-1})")));
    EXPECT_EQ(cloud.calls[0].replySlot, "ipc_send");
    EXPECT_EQ(cloud.calls[1].argument.argMap.at("operation"), R"({"ability":3,"type":1})");
    EXPECT_EQ(cloud.calls[1].replySlot, "ipc_listenMessage");
}

TEST_F(CommunicatorIpcTest, ARequestThatWasNotSentIsRefusedAtOnce)
{
    // With the call refused, the error is the return value and the callback stays silent, so a
    // caller hears of the failure in one place.
    cloud.refuse = true;
    Heard heard;
    EXPECT_EQ(channel.send({}, recorder(heard)), Error::kNotIssued);
    EXPECT_EQ(channel.listenMessage({1, 3}, recorder(heard)), Error::kNotIssued);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CommunicatorIpcTest, RepliesReachTheirSendUntilOneIsDone)
{
    Heard heard;
    channel.send({}, recorder(heard));
    // The answer to the call carries the task id as text. From here on the send is known as task
    // 42.
    cloud.answer(0, true, RecordingCloudProxy::result(0, {{"__return__", "42"}}));

    // Of these five, the one for task 41 finds no send. Code 7 is passed on but does not end the
    // task; the done reply does, so the last one is dropped. That leaves the codes 0, 7, 0.
    cloud.broadcast(reply(42, false));
    cloud.broadcast(reply(41, false));
    cloud.broadcast(reply(42, false, 7));
    cloud.broadcast(reply(42, true));
    cloud.broadcast(reply(42, false));

    ASSERT_THAT(codesOf(heard), ElementsAre(0, 7, 0));
    EXPECT_EQ(heard[0].second.taskId, 42);
    EXPECT_EQ(heard[1].second.taskId, -1) << "a failing code comes with a default envelope";
    EXPECT_TRUE(heard[2].second.done);
}

TEST_F(CommunicatorIpcTest, ASendThatAnswersFinishedHearsNoMore)
{
    Heard heard;
    channel.send({}, recorder(heard, CobLifeState::Finished));
    // The task id is read leniently: leading space, a plus sign and trailing text are accepted, so
    // this is task 9.
    cloud.answer(0, true, RecordingCloudProxy::result(0, {{"__return__", " +9 tail"}}));
    cloud.broadcast(reply(9, false));
    cloud.broadcast(reply(9, false));
    EXPECT_THAT(codesOf(heard), ElementsAre(0));
}

TEST_F(CommunicatorIpcTest, AFailedOrRefusedCallIsReportedOnce)
{
    Heard heard;
    channel.send({}, recorder(heard));
    channel.listenMessage({1, 3}, recorder(heard));
    // Call 0 is the send, which fails outright. Call 1 is the subscription, whose call succeeds
    // but returns 3, and that code is merged into the error.
    cloud.answer(0, false);
    cloud.answer(1, true, RecordingCloudProxy::result(3));
    // A second answer to the same call must not revive the subscription, so the notice after it
    // goes unheard.
    cloud.answer(1, true, RecordingCloudProxy::result(0));
    cloud.broadcast(notice(R"({"type":1,"ability":3})"));
    EXPECT_THAT(codesOf(heard), ElementsAre(Error::kCloudCallFailed, Error::kCloudCallFailed | 3));
}

TEST_F(CommunicatorIpcTest, AnUnreadableTaskIdFailsTheSendOnce)
{
    // No digits, no text at all, and a number beyond 64 bits.
    for (const char* taskId : {"abc", "", "99999999999999999999"}) {
        Heard heard;
        channel.send({}, recorder(heard));
        // Calls of earlier rounds stay recorded, so the newest is the last one, not number 0.
        cloud.answer(cloud.calls.size() - 1, true, RecordingCloudProxy::result(0, {{"__return__", taskId}}));
        // Had the send been filed under a fallback id of 0 or -1, one of these replies would reach
        // it and add a second code.
        cloud.broadcast(reply(0, true));
        cloud.broadcast(reply(-1, true));
        EXPECT_THAT(codesOf(heard), ElementsAre(Error::kUnreadable)) << taskId;
    }
    Heard heard;
    channel.send({}, recorder(heard));
    cloud.answer(cloud.calls.size() - 1, true, RecordingCloudProxy::result(0));
    EXPECT_THAT(codesOf(heard), ElementsAre(Error::kUnreadable)) << "no task id at all";
}

TEST_F(CommunicatorIpcTest, ANewSendOnTheSameTaskReplacesTheOlder)
{
    Heard older;
    Heard newer;
    channel.send({}, recorder(older));
    channel.send({}, recorder(newer));
    // Both calls are given task 5. The second answer takes over the entry, and the older callback
    // gets neither the reply nor an error.
    cloud.answer(0, true, RecordingCloudProxy::result(0, {{"__return__", "5"}}));
    cloud.answer(1, true, RecordingCloudProxy::result(0, {{"__return__", "5"}}));
    cloud.broadcast(reply(5, true));
    EXPECT_TRUE(older.empty());
    EXPECT_THAT(codesOf(newer), ElementsAre(0));
}

TEST_F(CommunicatorIpcTest, NoticesReachTheSubscriptionsOfTheirOperationInTheOrderTheyWereTaken)
{
    std::vector<std::string> order;
    const auto named = [&](const std::string& name, CobLifeState answer) {
        return [&order, name, answer](int, const CommunicationContent&) {
            order.push_back(name);
            return answer;
        };
    };
    channel.listenMessage({1, 3}, named("first", CobLifeState::Continue));
    channel.listenMessage({1, 3}, named("second", CobLifeState::Finished));
    channel.listenMessage({1, 6}, named("messages", CobLifeState::Continue));
    // The answers come in reverse, and it is their order that counts: "second" is registered
    // before "first". The call for ability 6 is never answered, so its notice reaches nobody.
    cloud.answer(1, true, RecordingCloudProxy::result(0));
    cloud.answer(0, true, RecordingCloudProxy::result(0));

    // The first notice reaches "second", which finishes, and then "first". The next has its keys
    // swapped but means the same operation, and only "first" is left to hear it.
    cloud.broadcast(notice(R"({"type":1,"ability":3})"));
    cloud.broadcast(notice(R"({"ability":3,"type":1})"));
    cloud.broadcast(notice(R"({"type":1,"ability":6})"));
    EXPECT_THAT(order, ElementsAre("second", "first", "first"));
}

TEST_F(CommunicatorIpcTest, AnUnreadableOperationOrPayloadIsIgnored)
{
    Heard heard;
    channel.listenMessage({1, 3}, recorder(heard));
    cloud.answer(0, true, RecordingCloudProxy::result(0));
    // Besides broken JSON, the list has an array, a missing ability, a type given as text, an
    // integer one above the signed 64-bit maximum and a number too large for a double.
    for (const char* action : {"", "{", "[1,3]", R"({"type":1})", R"({"type":"1","ability":3})",
                               R"({"type":1,"ability":9223372036854775808})", R"({"type":1e400,"ability":3})"})
        cloud.broadcast(notice(action));
    // These two bypass the helper: one payload is not base64, and the other broadcast has a
    // different action name.
    emit cloud.lumoEventObject()->signal_broadcast("act=broadcast&SoftBusEvent=%%%");
    emit cloud.lumoEventObject()->signal_broadcast("act=other&force=true&SoftBusEvent=e30=");
    EXPECT_TRUE(heard.empty());

    // The operation is readable here, so the notice is delivered although its body is no JSON. A
    // failing code is delivered too.
    cloud.broadcast(notice(R"({"type":1,"ability":3})", 0, "not an envelope, but the body"));
    cloud.broadcast(notice(R"({"type":1,"ability":3})", 12));
    EXPECT_THAT(codesOf(heard), ElementsAre(0, 12));
}

TEST_F(CommunicatorIpcTest, PaddedPayloadsNeedTheForceItem)
{
    Heard heard;
    channel.listenMessage({1, 3}, recorder(heard));
    cloud.answer(0, true, RecordingCloudProxy::result(0));
    QJsonObject padded = notice(R"({"type":1,"ability":3})");
    // Base64 ends in an equals sign unless the byte count is a multiple of three. Each added x
    // shifts the count by one, so the loop soon finds a padded length.
    for (QString pad; !QJsonDocument(padded).toJson(QJsonDocument::Compact).toBase64().endsWith('='); pad += 'x')
        padded.insert("pad", pad);

    // The padding gives the item further equals signs, and without the force item such an item is
    // dropped before anyone can decode it.
    cloud.broadcast(padded, /*force=*/false);
    EXPECT_TRUE(heard.empty());
    cloud.broadcast(padded, /*force=*/true);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(CommunicatorIpcTest, AnUnknownMethodIsLogged)
{
    cloud.broadcast({{"__method__", "sideways"}});
    cloud.broadcast({});
    EXPECT_EQ(logLinesWith("KCommunicatorIpc::onNotifyBroadcast: Unknown SoftBus Listen Result: sideways").size(), 1);
    // The shorter text also matches the line of the broadcast without a method, whose name is
    // logged as empty.
    EXPECT_EQ(logLinesWith("Unknown SoftBus Listen Result: ").size(), 2);
}

TEST_F(CommunicatorIpcTest, AReconnectionDropsEveryCallbackAndLetsTheOwnerSubscribeAgain)
{
    Heard heard;
    channel.send({}, recorder(heard));
    channel.send({}, recorder(heard));
    channel.listenMessage({1, 3}, recorder(heard));
    // Three states meet the reconnection: a send with a task, a send whose call is still open, and
    // a confirmed subscription.
    cloud.answer(0, true, RecordingCloudProxy::result(0, {{"__return__", "1"}}));
    cloud.answer(2, true, RecordingCloudProxy::result(0));

    emit cloud.lumoEventObject()->SocketConnected();
    EXPECT_EQ(reconnections, 1);

    // This answer belongs to a call made before the reconnection. It must not register task 2, or
    // the reply below would be heard.
    cloud.answer(1, true, RecordingCloudProxy::result(0, {{"__return__", "2"}}));
    cloud.broadcast(reply(1, false));
    cloud.broadcast(reply(2, false));
    cloud.broadcast(notice(R"({"type":1,"ability":3})"));
    EXPECT_TRUE(heard.empty());
}
