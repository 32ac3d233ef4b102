/*
 * Calls the page's JavaScript functions through a KCommunicatorJSHandler and a real proxy, with a
 * fake channel in place of the bus. call() gives back a label under which the page's answer is
 * later found; the test meanwhile looks at the requests the channel received and replies to them,
 * at times from another thread. Answers have the shape code, data, success, while subscriptions
 * such as listenMsg fire named events instead.
 */
#include "softbus/business/communicator_js_handler.h"
#include "softbus/business/operations.h"

#include "device_page.h"

#include <gmock/gmock.h>

#include <thread>

using namespace SoftBus;
using namespace SoftBus::Business;
using SoftBus::Business::JsApiHander::KCommunicatorJSHandler;
using testing::HasSubstr;

namespace {

// The record is complete because a reply with missing fields is reported as unreadable. The
// non-ASCII name shows that text survives the way to the page.
constexpr auto kDevice = R"({"code":0,"msg":"success","data":{"identify_info":{"app_id":"qor","user_id":"u1",)"
                         R"("device_id":"d2","device_name":"Кухня"},"ability_info":[],"client_info":{"version":"1",)"
                         R"("channel":"c","type":"pc"},"additional_info":{"roaming_device_id":"","dsc_version":0},)"
                         R"("ext":"","os_info":{},"net_info":{"type":"lan","ip":"10.0.0.9","ports":[5]},"status":1,)"
                         R"("register_time":1,"last_modified_time":2}})";

class CommunicatorPageTest : public DevicePageTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so it has to be called here, before the handler
        // is served.
        DevicePageTest::SetUp();
        serve(handler);
    }

    // A plain pointer, because one test deletes the handler while the page and the proxy live on.
    KCommunicatorJSHandler* handler = new KCommunicatorJSHandler(pageObject, pageObject, &proxy);
};

} // namespace

TEST_F(CommunicatorPageTest, ARequestIsAnsweredWithTheBussCodeAndThePageFormOfItsReply)
{
    const QString found = call("getDeviceInfo", R"({device: {app_id: "qor", user_id: "u1", device_id: "d2"}})");
    const QString failed = call("getDeviceInfo", R"({device: {app_id: "qor", user_id: "u1", device_id: "d3"}})");
    // The requests have to arrive before they can be looked up by index or replied to.
    waitForRequests(2);
    EXPECT_EQ(channel->requests()[0].content.body, R"({"app_id":"qor","device_id":"d2","user_id":"u1"})");
    EXPECT_FALSE(answered(found));

    channel->reply(0, 0, kDevice);
    // The second reply comes from a foreign thread, as one from the bus may. Joining the thread
    // first means the reply has been given before the answer is awaited.
    std::thread([&] { channel->reply(1, Error::kUnreadable, kDevice); }).join();

    // There are two codes: the outer one is the bus's, the inner one belongs to the reply record.
    EXPECT_THAT(answer(found), HasSubstr(R"({"code":0,"data":{"code":0,"data":{"ability_info":[],)"));
    EXPECT_THAT(answer(found), HasSubstr(R"("device_name":"Кухня")"));
    EXPECT_THAT(answer(found), HasSubstr(R"("msg":"success"},"success":true})"));
    // The bus code 4 wins over a perfectly good body: the page gets a default record, whose own
    // code is -1.
    EXPECT_THAT(answer(failed), HasSubstr(R"({"code":4,"data":{"code":-1,)"));
    EXPECT_THAT(answer(failed), HasSubstr(R"("success":false})"));
}

TEST_F(CommunicatorPageTest, ArgumentsThatCannotBeReadAreAnsweredAtOnceAndSendNothing)
{
    // Among these are a missing user_id, a device given as text instead of an object, an id and an
    // operation type given as text, and a send without a body.
    const QStringList calls = {
        call("getDeviceInfo", R"({device: {app_id: "qor", device_id: "d2"}})"),
        call("renameDevice", R"({device: "d2", newName: "x"})"),
        call("pingNearFieldDevice", R"({devices: [], timeout: 3})"),
        call("appendDeviceAbility", R"({ability: {action: "sync_file_tag"}})"),
        call("sendMsg", R"({req: {targets: []}})"),
        call("recoverTaskByOwnerId", R"({ownerId: "o", isSender: true})"),
        call("discoverServiceSearch", R"({info: {name: "n", type: 1, id: "7", operation: 0}})"),
        call("send", R"({content: {taskId: "", operation: {type: 2, ability: 8}}})"),
        call("listenMessage", R"({operation: {type: "1", ability: 3}})"),
    };
    for (const QString& label : calls)
        EXPECT_EQ(answer(label), R"({"code":3,"data":null,"success":false})") << label.toStdString();
    EXPECT_TRUE(channel->requests().empty());
    // The refused listenMessage must leave no subscription behind either.
    EXPECT_EQ(channel->subscriptionsOf({1, 3}), 0);
}

TEST_F(CommunicatorPageTest, ARequestThatWasNotSentIsAnsweredWithItsFailure)
{
    // The channel now refuses every request, and the page sees that error, 2, as the answer's
    // code.
    channel->sendResult = Error::kNotIssued;
    const std::string unsent = R"({"code":2,"data":null,"success":false})";
    EXPECT_EQ(answer(call("getCurrentDeviceInfo")), unsent);
    EXPECT_EQ(answer(call("isDeviceOnline")), unsent);
    // Leaving out the task id is allowed: the answer is 2 for not sent, not 3 for unreadable
    // arguments.
    EXPECT_EQ(answer(call("send", R"({content: {operation: {type: 2, ability: 8}, body: ""}})")), unsent);
    EXPECT_EQ(answer(call("pauseTaskByOwnerId", R"({ownerId: "o"})")), unsent);
    EXPECT_EQ(answer(call("listenFileTaskInfo", R"({action: "file"})")), unsent);

    channel->sendResult = Error::kSuccess;
    // The task controls do not wait for a reply. The result of sending is the answer, which is why
    // it comes here without any reply from the channel.
    EXPECT_EQ(answer(call("cancelTaskByOwnerId", R"({ownerId: "o"})")), R"({"code":0,"data":null,"success":true})");
    EXPECT_EQ(channel->requests().back().content.body, R"({"ownerId":"o"})");
}

TEST_F(CommunicatorPageTest, ASubscriptionAnswersAtOnceAndFiresItsEventForEachNotice)
{
    // Subscribing twice to one action is not merged: each call gets its answer, and one message
    // later fires two events.
    EXPECT_EQ(answer(call("listenMsg", R"({action: "hello"})")), R"({"code":0,"data":null,"success":true})");
    EXPECT_EQ(answer(call("listenMsg", R"({action: "hello"})")), R"({"code":0,"data":null,"success":true})");
    EXPECT_EQ(answer(call("listenDeviceInfoChange")), R"({"code":0,"data":null,"success":true})");

    // Two message events and one device event come of this, all caused from a foreign thread.
    std::thread([&] {
        channel->notify(
            Operations::kMessages, 0,
            R"({"msgs":[{"msg_id":5,"from":{"app_id":"a","user_id":"u","device_id":"d"},)"
            R"("to":{"app_id":"a","user_id":"u","device_id":"e"},"body":{"action":"hello","version":1,"content":"hi"}}]})",
            2);
        channel->notify(
            Operations::kDeviceChange, 0,
            R"({"devices":[{"identify_info":{"app_id":"a","user_id":"u","device_id":"d"},"type":2,"update_keys":["status"]}]})");
    }).join();

    EXPECT_THAT(event(0, 3), HasSubstr(R"(event.softbus.msg {"code":0,"data":{"body":{"action":"hello",)"));
    // The 2 is not in the message text; it is the channel type handed to notify.
    EXPECT_THAT(event(0, 3), HasSubstr(R"("channel_source":2,)"));
    EXPECT_THAT(event(1, 3), HasSubstr("event.softbus.msg "));
    // The notice had no device_name, so the page gets it as an empty text.
    EXPECT_EQ(event(2, 3), R"(event.softbus.deviceInfoChange {"code":0,"data":{"devices":[{"identify_info":)"
                           R"({"app_id":"a","device_id":"d","device_name":"","user_id":"u"},"type":2,)"
                           R"("update_keys":["status"]}]},"success":true})");
}

TEST_F(CommunicatorPageTest, EachReplyOfASendIsPublishedWithItsTaskIdAsText)
{
    // An empty task id becomes -1, a new task. Text that is no number becomes 0, and "42" becomes
    // 42.
    const QString fresh = call("send", R"({content: {taskId: "", operation: {type: 2, ability: 8}, body: ""}})");
    call("send", R"({content: {taskId: "abc", operation: {type: 2, ability: 8}, body: ""}})");
    call("send", R"({content: {taskId: "42", operation: {type: 2, ability: 8}, body: "{}"}})");
    waitForRequests(3);
    EXPECT_EQ(channel->requests()[0].content.taskId, -1);
    EXPECT_EQ(channel->requests()[1].content.taskId, 0);
    EXPECT_EQ(channel->requests()[2].content.taskId, 42);

    CommunicationContent reply;
    // This is 2 to the power of 53 plus 1, the first whole number a JavaScript number cannot hold;
    // it would turn into 9007199254740992. Hence the page gets task ids as text.
    reply.taskId = 9007199254740993;
    reply.operation = {2, 8};
    reply.body = "{}";
    reply.done = true;
    // The handler answers Continue even to a reply marked done, so it is not the one that ends the
    // send.
    EXPECT_EQ(channel->reply(0, 0, reply), CobLifeState::Continue);
    EXPECT_EQ(answer(fresh), R"({"code":0,"data":{"body":"{}","channelType":0,"done":true,)"
                             R"("operation":{"ability":8,"type":2},"taskId":"9007199254740993"},"success":true})");
}

TEST_F(CommunicatorPageTest, ListenMessageAnswersOnlyWhenANoticeComes)
{
    const QString listening = call("listenMessage", R"({operation: {type: 1, ability: 3}})");
    // There is no early answer to wait for, unlike with listenMsg, so the test watches the channel
    // to learn that the call has arrived.
    waitForSubscriptions({1, 3}, 1);
    EXPECT_FALSE(answered(listening));
    channel->notify({1, 3}, 0, R"({"devices":[]})", 1);
    EXPECT_THAT(answer(listening), HasSubstr(R"("body":"{\"devices\":[]}","channelType":1,)"));
}

TEST_F(CommunicatorPageTest, AHandlerThatIsGoneHearsNothingAndItsSubscriptionsEnd)
{
    const QString pending = call("isDeviceOnline");
    EXPECT_EQ(answer(call("listenDeviceInfoChange")), R"({"code":0,"data":null,"success":true})");
    waitForRequests(1);
    // At this point one request is unanswered and one subscription is active, and both have
    // callbacks that belong to the handler.
    delete handler;

    std::atomic<int> heard = 0;
    // A listener unconnected with the handler, on the same operation, shows that the proxy's
    // delivery itself goes on.
    proxy.listenDeviceInfoChange([&](int, const auto&) {
        ++heard;
        return CobLifeState::Continue;
    });
    channel->reply(0, 0, R"({"online":true})");
    channel->notify(Operations::kDeviceChange, 0, R"({"devices":[]})");
    channel->notify(Operations::kDeviceChange, 0, R"({"devices":[]})");
    // Anything still queued for the page must run first, or the checks for silence below would
    // prove nothing.
    drainEvents();
    EXPECT_FALSE(answered(pending));
    EXPECT_EQ(events->count(), 0);
    EXPECT_EQ(heard, 2) << "the proxy's other listeners still hear every notice";
}
