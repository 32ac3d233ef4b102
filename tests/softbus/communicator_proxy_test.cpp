/*
 * Tests KCommunicatorProxy on a fake channel that records requests and subscriptions and lets the
 * test reply or notify. The proxy turns typed calls into an operation with a JSON body, and turns
 * bodies back into records for the callbacks. Several listeners can share one channel
 * subscription, each leaving on its own by answering Finished. The later tests cover threads: file
 * task notices move to the GUI thread, reconnection subscribes again, and notices arrive while new
 * listeners are added.
 */
#include "softbus/business/communicator_proxy.h"
#include "softbus/business/operations.h"

#include "fake_channel.h"
#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

using namespace SoftBus;
using namespace SoftBus::Business;
using namespace SoftBus::Protocol;
using testing::ElementsAre;

namespace {

// Every field is present, since a device record with missing parts is refused as a whole.
constexpr auto kDeviceText = R"({"identify_info":{"app_id":"qor","user_id":"u1","device_id":"d2"},"ability_info":[],)"
                             R"("client_info":{"version":"1","channel":"c","type":"pc"},)"
                             R"("additional_info":{"roaming_device_id":"","dsc_version":0},"ext":"","os_info":{},)"
                             R"("net_info":{"type":"lan","ip":"10.0.0.9","ports":[5]},"status":1,)"
                             R"("register_time":1,"last_modified_time":2})";

// The code here is the one inside the reply record, apart from the bus code given to reply(). The
// device text is filled in last, so nothing in it can be mistaken for a placeholder.
QString deviceReply(int code = 0)
{
    return QString(R"({"code":%1,"msg":"success","data":%2})").arg(code).arg(kDeviceText);
}

// Builds one notice holding several messages, because a listener has to pick its own out of a
// batch. Only id and action vary; an empty list gives an empty msgs array.
QString messages(const std::vector<std::pair<int, const char*>>& idsAndActions)
{
    QStringList entries;
    for (const auto& [id, action] : idsAndActions)
        entries << QString(R"({"msg_id":%1,"from":{"app_id":"a","user_id":"u","device_id":"d"},)"
                           R"("to":{"app_id":"a","user_id":"u","device_id":"e"},)"
                           R"("body":{"action":"%2","version":1,"content":""}})")
                       .arg(id)
                       .arg(action);
    return R"({"msgs":[)" + entries.join(',') + "]}";
}

class CommunicatorProxyTest : public WithApplication<QCoreApplication>
{
protected:
    // The proxy takes ownership through the unique_ptr. This pointer merely lets the test reach
    // the channel, and it is valid as long as the proxy is.
    FakeChannel* channel = new FakeChannel;
    KCommunicatorProxy proxy{std::unique_ptr<IKCommunicator>(channel)};
};

} // namespace

TEST_F(CommunicatorProxyTest, EachRequestCarriesItsOperationAndBody)
{
    // Generic in its second parameter, so one lambda serves callbacks of all the record types.
    const auto ignore = [](int, const auto&) {};
    struct Case
    {
        // Kept as a function so that the loop can count the channel's requests before and after
        // each one.
        std::function<int()> request;
        Operation operation;
        QString body;
    };
    // Each row gives the call, the operation as type and ability, and the exact body, whose keys
    // are in alphabetical order. Requests without arguments have an empty body, not an empty
    // object.
    const Case cases[] = {
        {[&] { return proxy.getDeviceInfoList(1, ignore); }, {2, 2}, R"({"ability":0,"app_id":"","status":1})"},
        {[&] {
             return proxy.getDeviceInfo({"a", "u", "d"}, ignore);
         },
         {2, 3},
         R"({"app_id":"a","device_id":"d","user_id":"u"})"},
        {[&] {
             return proxy.deleteDeviceInfo({"a", "u", "d"}, ignore);
         },
         {2, 4},
         R"({"app_id":"a","device_id":"d","user_id":"u"})"},
        {[&] {
             return proxy.appendDeviceAbility({"sync_file_tag", 2}, ignore);
         },
         {2, 5},
         R"({"action":"sync_file_tag","version":2})"},
        {[&] {
             return proxy.renameDevice({"a", "u", "d"}, "Кухня", ignore);
         },
         {2, 7},
         R"({"device":{"app_id":"a","device_id":"d","user_id":"u"},"name":"Кухня"})"},
        {[&] { return proxy.getCurrentDeviceInfo(ignore); }, {2, 8}, ""},
        {[&] { return proxy.isDeviceOnline(ignore); }, {2, 9}, ""},
        {[&] {
             return proxy.handleMsg({1, 2, 3, "q"}, ignore);
         },
         {1, 9},
         R"({"cur":1,"handleStatus":3,"lastCur":2,"queue":"q"})"},
        {[&] {
             return proxy.queryOfflineMsg({0, 5, 10, "chat"}, ignore);
         },
         {1, 14},
         R"({"action":"chat","count":10,"lastCur":0,"lastMaxCur":5})"},
        {[&] { return proxy.pingNearFieldDevice({}, 3, ignore); }, {5, 0}, R"({"devices":[],"timeout":3})"},
        {[&] {
             // Of the whole device record, the request uses the device id, the address and the
             // list of ports, and flattens them beside the owner id.
             DeviceInfo device;
             device.identify_info.device_id = "d9";
             device.net_info = {"lan", "10.0.0.9", 0, {5, 6}};
             return proxy.recoverTaskByOwnerId("o1", true, device, ignore);
         },
         {5, 2},
         R"({"deviceId":"d9","host":"10.0.0.9","isSender":true,"ownerId":"o1","ports":[5,6]})"},
        {[&] { return proxy.resumeTaskByOwnerId("o1"); }, {5, 3}, R"({"ownerId":"o1"})"},
        {[&] { return proxy.pauseTaskByOwnerId("o1"); }, {5, 4}, R"({"ownerId":"o1"})"},
        {[&] { return proxy.cancelTaskByOwnerId("o1"); }, {5, 5}, R"({"ownerId":"o1"})"},
        {[&] {
             // The third member is the operation, and it selects both the ability and the form of
             // the body. With 0 the whole record is sent.
             return proxy.discoverServiceSearch({"printer", 1, 0, 8}, ignore);
         },
         {7, 0},
         R"({"id":8,"name":"printer","operation":0,"type":1})"},
        {[&] {
             // With operation 1 the body is reduced to the id, under the name discoverId.
             return proxy.discoverServiceSearch({"printer", 1, 1, 8}, ignore);
         },
         {7, 1},
         R"({"discoverId":8})"},
        {[&] {
             // Operation 3 needs no body at all.
             return proxy.discoverServiceSearch({"printer", 1, 3, 8}, ignore);
         },
         {7, 3},
         ""},
        {[&] {
             // An operation outside the handled ones is still sent, but as the default operation
             // 0, 0 with an empty body.
             return proxy.discoverServiceSearch({"printer", 1, 5, 8}, ignore);
         },
         {0, 0},
         ""},
    };
    for (const Case& c : cases) {
        // The count must grow by exactly one per call, so a request sent twice would show up as
        // well as one not sent.
        const size_t before = channel->requests().size();
        EXPECT_EQ(c.request(), 0);
        ASSERT_EQ(channel->requests().size(), before + 1);
        const CommunicationContent sent = channel->requests().back().content;
        EXPECT_EQ(sent.operation, c.operation) << c.body.toStdString();
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.taskId, -1);
        EXPECT_FALSE(sent.done);
    }
}

TEST_F(CommunicatorProxyTest, AReplyReachesTheCallbackAsARecordOrAsAFailureWithADefaultRecord)
{
    std::vector<std::pair<int, DeviceResponse<DeviceInfo>>> heard;
    for (int i = 0; i < 3; ++i)
        proxy.getDeviceInfo({"a", "u", "d2"}, [&](int code, const DeviceResponse<DeviceInfo>& reply) {
            heard.emplace_back(code, reply);
        });

    // A plain request is over after one reply, so the proxy answers Finished in all three cases,
    // failures included.
    EXPECT_EQ(channel->reply(0, 0, deviceReply()), CobLifeState::Finished);
    EXPECT_EQ(channel->reply(1, 9, deviceReply()), CobLifeState::Finished);
    // The body is valid JSON with code 0, but its data is empty. The caller gets kUnreadable and a
    // default record, whose code is -1 rather than the 0 that was read.
    EXPECT_EQ(channel->reply(2, 0, R"({"code":0,"data":{}})"), CobLifeState::Finished);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, 0);
    EXPECT_EQ(heard[0].second.data.identify_info.device_id, "d2");
    EXPECT_EQ(heard[0].second.data.net_info.ports, QList<qint32>({5}));
    EXPECT_EQ(heard[1].first, 9);
    EXPECT_EQ(heard[1].second.code, -1) << "a failure comes with a default record, however good the body";
    EXPECT_EQ(heard[2].first, Error::kUnreadable);
    EXPECT_EQ(heard[2].second.code, -1) << "never a partly read record";
}

TEST_F(CommunicatorProxyTest, DiscoveryAndRecoveryReadTheBodyWhateverTheCode)
{
    std::vector<std::pair<int, unsigned long long>> ids;
    // These callbacks take a bare id instead of a record, so an id of 0 comes along with each
    // failure to read.
    const auto keepId = [&](int code, unsigned long long id) { ids.emplace_back(code, id); };
    proxy.discoverServiceSearch({"printer", 1, 0, 0}, keepId);
    proxy.discoverServiceSearch({"printer", 1, 0, 0}, keepId);
    proxy.discoverServiceSearch({"printer", 1, 0, 0}, keepId);
    // A failing code does not hide the body here: code 5 arrives together with id 7. Requests for
    // a device record behave differently and drop the body.
    channel->reply(0, 5, R"({"discoverId":7})");
    // An id of 0 counts as no id, so even this well-formed body with code 0 is reported as
    // unreadable.
    channel->reply(1, 0, R"({"discoverId":0})");
    channel->reply(2, 0, "");
    EXPECT_THAT(
        ids, ElementsAre(std::pair(5, 7ULL), std::pair(Error::kUnreadable, 0ULL), std::pair(Error::kUnreadable, 0ULL)));

    std::vector<std::pair<int, bool>> recovered;
    const auto keep = [&](int code, bool success) { recovered.emplace_back(code, success); };
    proxy.recoverTaskByOwnerId("o", false, {}, keep);
    proxy.recoverTaskByOwnerId("o", false, {}, keep);
    // Request numbers run through the whole test: 0 to 2 were the discoveries, so the recoveries
    // are 3 and 4.
    channel->reply(3, 0, R"({"success":true})");
    channel->reply(4, 0, "");
    EXPECT_THAT(recovered, ElementsAre(std::pair(0, true), std::pair(Error::kUnreadable, false)));
}

TEST_F(CommunicatorProxyTest, ARequestThatWasNotIssuedNeverCallsBack)
{
    channel->sendResult = Error::kNotIssued;
    bool called = false;
    EXPECT_EQ(proxy.isDeviceOnline([&](int, bool) { called = true; }), Error::kNotIssued);
    // This listener rests on a request and not on a channel subscription, so a refused send
    // reaches it too, as a return value.
    EXPECT_EQ(proxy.listenOfflineMsgNotice("chat",
                                           [&](int, const UnreadNumItem&) {
                                               called = true;
                                               return CobLifeState::Continue;
                                           }),
              Error::kNotIssued);
    EXPECT_TRUE(channel->requests().empty());
    EXPECT_FALSE(called);
}

TEST_F(CommunicatorProxyTest, SubscribersOfOneOperationShareOneChannelSubscriptionAndLeaveByAnsweringFinished)
{
    std::vector<std::string> heard;
    // The listeners differ in their answer alone, so the order of names shows both who was called
    // and who had left.
    const auto listener = [&](const std::string& name, CobLifeState answer) {
        return [&heard, name, answer](int, const CommunicationContent&) {
            heard.push_back(name);
            return answer;
        };
    };
    proxy.listenMessage({3, 1}, listener("first", CobLifeState::Continue));
    proxy.listenMessage({3, 1}, listener("second", CobLifeState::Finished));
    proxy.listenMessage({3, 1}, listener("third", CobLifeState::Continue));
    // Three listeners, but the channel was asked once; the proxy itself spreads each notice among
    // them.
    EXPECT_EQ(channel->subscriptionsOf({3, 1}), 1);

    // The first notice reaches all three in the order they subscribed. "second" then leaves,
    // without disturbing "third" behind it, and the next notice reaches two.
    channel->notify({3, 1}, 0);
    channel->notify({3, 1}, 0);
    EXPECT_THAT(heard, ElementsAre("first", "second", "third", "first", "third"));
}

TEST_F(CommunicatorProxyTest, DiscoveredServicesReachEachCallbackOnceHoweverManySubscribed)
{
    std::vector<std::string> heard;
    // Name, code and address go into one string, so a listener called twice or with a wrong record
    // would show in the list.
    const auto listener = [&](const std::string& name) {
        return [&heard, name](int code, const DiscoverServiceInfoResult& result) {
            heard.push_back(name + ":" + std::to_string(code) + ":" + result.ip.toStdString());
            return CobLifeState::Continue;
        };
    };
    proxy.listenDiscoverServiceSearch("printer", listener("a"));
    proxy.listenDiscoverServiceSearch("printer", listener("b"));
    // The name is a filter applied in the proxy: this listener shares the subscription but hears
    // nothing about printers.
    proxy.listenDiscoverServiceSearch("scanner", listener("c"));
    EXPECT_EQ(channel->subscriptionsOf(Operations::kDiscoveredService), 1);

    channel->notify(
        Operations::kDiscoveredService, 0,
        QString(R"({"name":"printer","ip":"10.0.0.7","port":9100,"device":{},"state":2,"id":5,"operation":0})"));
    // A notice with missing fields is dropped without a call, even though its name matches.
    // Compare single replies, which report kUnreadable.
    channel->notify(Operations::kDiscoveredService, 0, R"({"name":"printer"})");
    EXPECT_THAT(heard, ElementsAre("a:0:10.0.0.7", "b:0:10.0.0.7"));
}

TEST_F(CommunicatorProxyTest, AMessageListenerHearsItsActionWithTheChannelAndStopsWhereItFinished)
{
    std::vector<std::pair<quint64, qint32>> heard;
    int calls = 0;
    proxy.listenMsg("hello", [&](int, const KMsg& message) {
        heard.emplace_back(message.msg_id, message.channel_source);
        // Finishes at the second call, which falls in the middle of the second notice.
        return ++calls == 2 ? CobLifeState::Finished : CobLifeState::Continue;
    });
    channel->notify(Operations::kMessages, 0, messages({{1, "hello"}, {2, "other"}}), 2);
    // Message 3 has another action and is passed over. Message 4 is the second call and finishes
    // the listener, so message 5 of the same batch is no longer delivered, nor is message 6 of the
    // next.
    channel->notify(Operations::kMessages, 0, messages({{3, "other"}, {4, "hello"}, {5, "hello"}}), 1);
    channel->notify(Operations::kMessages, 0, messages({{6, "hello"}}), 1);
    // The second value is the channel type of the notice, 2 and then 1, copied into each message.
    EXPECT_THAT(heard, ElementsAre(std::pair(1ULL, 2), std::pair(4ULL, 1)));
}

TEST_F(CommunicatorProxyTest, EachOnlineListenerHearsEveryChangeOfTheOnlineStateOnce)
{
    std::vector<std::pair<int, bool>> first;
    std::vector<std::pair<int, bool>> second;
    proxy.listenCurrentDeviceOnlineChange([&](int code, bool online) {
        first.emplace_back(code, online);
        return CobLifeState::Continue;
    });
    proxy.listenCurrentDeviceOnlineChange([&](int code, bool online) {
        second.emplace_back(code, online);
        return CobLifeState::Continue;
    });

    // A device change notice does not tell the online state, so each listener makes the proxy
    // query it. The helper sends a notice, answers the queries it caused, and returns how many
    // queries there have been since the start of the test.
    const auto noticeAnsweredWith = [&](int code, const char* online) {
        channel->notify(Operations::kDeviceChange, 0);
        const std::vector<CommunicationContent> queries = channel->requestsOf(Operations::kDeviceOnline);
        const std::vector<FakeChannel::Request> all = channel->requests();
        // The last two requests are the ones this notice caused, one for each of the two
        // listeners. With another number of listeners this bound would have to change.
        for (size_t index = all.size() - 2; index < all.size(); ++index)
            channel->reply(index, code, online);
        return queries.size();
    };
    // An offline answer at first is no change and is not reported. Then true is reported, a second
    // true is not, and the failure with code 5 and an empty body is reported as offline. Four
    // notices thus make two calls per listener.
    EXPECT_EQ(noticeAnsweredWith(0, R"({"online":false})"), 2u) << "each notice asks the bus once per listener";
    noticeAnsweredWith(0, R"({"online":true})");
    noticeAnsweredWith(0, R"({"online":true})");
    noticeAnsweredWith(5, "");

    EXPECT_THAT(first, ElementsAre(std::pair(0, true), std::pair(5, false)));
    EXPECT_EQ(second, first);
}

TEST_F(CommunicatorProxyTest, AnOnlineAnswerThatComesAfterItsListenerFinishedIsDropped)
{
    int calls = 0;
    proxy.listenCurrentDeviceOnlineChange([&](int, bool) {
        ++calls;
        return CobLifeState::Finished;
    });
    // Two notices in a row leave two queries open, numbers 0 and 1, before any answer comes.
    channel->notify(Operations::kDeviceChange, 0);
    channel->notify(Operations::kDeviceChange, 0);
    // Answering the newer query first calls the listener, which finishes. The older query is still
    // open.
    channel->replyToLast(Operations::kDeviceOnline, 0, R"({"online":true})");
    channel->notify(Operations::kDeviceChange, 0);
    // The state differs from the one last reported, so a listener still in place would be called;
    // the late answer must find it gone.
    channel->reply(0, 0, R"({"online":false})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(channel->requestsOf(Operations::kDeviceOnline).size(), 2u) << "a finished listener asks no more";
}

TEST_F(CommunicatorProxyTest, OfflineNoticeCallbacksEachReadTheReplyAndTheRequestKeepsRunning)
{
    std::vector<std::string> heard;
    proxy.listenOfflineMsgNotice("chat", [&](int code, const UnreadNumItem& item) {
        heard.push_back("a" + std::to_string(code) + item.queue.toStdString());
        return CobLifeState::Finished;
    });
    proxy.listenOfflineMsgNotice("chat", [&](int code, const UnreadNumItem& item) {
        heard.push_back("b" + std::to_string(code) + item.queue.toStdString() + std::to_string(item.count));
        return CobLifeState::Continue;
    });
    // One reply to the first request serves both callbacks. Although "a" finishes, the channel is
    // told to continue, since "b" still depends on the request.
    EXPECT_EQ(channel->reply(0, 0, R"({"queue":"q1","count":3})"), CobLifeState::Continue);
    // By now only "b" listens. It gets kUnreadable, which is 4, with an empty queue and a count of
    // 0: hence b40.
    EXPECT_EQ(channel->reply(0, 0, "not json"), CobLifeState::Continue);
    // The texts are name, code, queue and, for "b", the count: b0q13 is code 0, queue q1, count 3.
    EXPECT_THAT(heard, ElementsAre("a0q1", "b0q13", "b40"));
}

TEST_F(CommunicatorProxyTest, FileTaskNoticesReachTheGuiThreadFromAThreadWithoutAnEventLoop)
{
    std::vector<std::pair<int, QString>> heard;
    QThread* thread = nullptr;
    proxy.listenFileTaskInfo("file", [&](int code, const KFileTaskInfo& task) {
        heard.emplace_back(code, task.fileId);
        // Records where the callback ran, to be compared with the application's thread below.
        thread = QThread::currentThread();
        return CobLifeState::Continue;
    });
    const QString task =
        R"({"ip":"","port":0,"ownerId":"o","fileId":"f7","taskId":1,"filePath":"","fileSize":0,)"
        R"("currentOffet":0,"time":0,"taskType":0,"fileResult":0,"fileStatus":1,)"
        R"("msg":{"from":{"app_id":"","user_id":"","device_id":""},)"
        R"("to":{"app_id":"","user_id":"","device_id":""},"body":{"action":"","version":0,"content":""}}})";
    // A plain std::thread runs no Qt event loop, so the notice cannot depend on one in the thread
    // that brings it.
    std::thread bus([&] {
        // The channel gets its Continue at once, before the callback has run, so this is not the
        // listener's answer.
        EXPECT_EQ(channel->reply(0, 0, task), CobLifeState::Continue);
        EXPECT_EQ(channel->reply(0, 0, R"({"ip":""})"), CobLifeState::Continue);
    });
    bus.join();
    // Reading the list here needs no lock: the bus thread has been joined, and the callbacks run
    // on this very thread once its events are processed.
    EXPECT_TRUE(heard.empty()) << "handed on only from the GUI thread's event loop";
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(thread, application.thread());
    // The incomplete second body still produces a call, with an error and an empty record, and the
    // order of the two replies is kept.
    EXPECT_THAT(heard, ElementsAre(std::pair(0, QString("f7")), std::pair(Error::kUnreadable, QString())));
}

TEST_F(CommunicatorProxyTest, AReconnectionSubscribesEverythingAgainAlsoWhatFinished)
{
    const auto finishing = [](int, const auto&) { return CobLifeState::Finished; };
    proxy.listenOfflineMsgNotice("chat", finishing);
    proxy.listenFileTaskInfo("file", finishing);
    proxy.appendDeviceAbility({"sync_file_tag", 2}, [](int, const auto&) {});
    // The same ability is added twice on purpose. Neither is merged with the other, so the proxy
    // has two to repeat.
    proxy.appendDeviceAbility({"sync_file_tag", 2}, [](int, const auto&) {});
    proxy.listenMessage({3, 1}, finishing);
    proxy.listenMsg("hello", finishing);
    // This notice makes the {3, 1} listener finish, and the reply after it does the same for the
    // offline notice. The others are still waiting when the connection drops.
    channel->notify({3, 1}, 0);
    channel->reply(0, 0, R"({"queue":"q","count":1})");
    // Stands for what a reconnection does to the channel: it no longer knows any subscription,
    // while the proxy still remembers its own.
    channel->dropSubscriptions();

    proxy.reRegisterListen();

    // One request from before and one repeated, although its listener had finished. For abilities
    // it is two and two, which makes four.
    EXPECT_EQ(channel->requestsOf(Operations::kOfflineMsgNotice).size(), 2u);
    EXPECT_EQ(channel->requestsOf(Operations::kOfflineMsgNotice).back().body, R"({"action":"chat"})");
    EXPECT_EQ(channel->requestsOf(Operations::kFileTaskInfo).size(), 2u);
    EXPECT_EQ(channel->requestsOf(Operations::kAppendAbility).size(), 4u);
    // Finished listeners do not keep the operation from being subscribed again, and it is taken up
    // once.
    EXPECT_EQ(channel->subscriptionsOf({3, 1}), 1);
    EXPECT_EQ(channel->subscriptionsOf(Operations::kMessages), 1);
}

TEST_F(CommunicatorProxyTest, NoticesFromTheBusThreadMeetNewSubscriptionsSafely)
{
    // Atomic because the bus thread counts in it while the test's thread reads it.
    std::atomic<int> heard = 0;
    // This listener never finishes, so the count keeps growing after the loop below is done.
    proxy.listenMessage({3, 1}, [&](int, const CommunicationContent&) {
        ++heard;
        return CobLifeState::Continue;
    });
    std::atomic<bool> stop = false;
    // Sends both kinds of notice without pause, so that subscriptions are added while deliveries
    // are running.
    std::thread bus([&] {
        while (!stop) {
            channel->notify({3, 1}, 0);
            channel->notify(Operations::kDiscoveredService, 0,
                            R"({"name":"n","ip":"","port":0,"device":{},"state":0,"id":1,"operation":0})");
        }
    });
    // Each round adds one listener that finishes at its first call and one that does so only for
    // odd numbers, so the lists grow and shrink during delivery.
    for (int i = 0; i < 200; ++i) {
        proxy.listenMessage({3, 1}, [&](int, const CommunicationContent&) {
            ++heard;
            // Subscribing from inside a delivery must not wait for the delivery's own lock.
            proxy.listenMessage({3, 2}, [](int, const auto&) { return CobLifeState::Finished; });
            return CobLifeState::Finished;
        });
        proxy.listenDiscoverServiceSearch("n", [&heard, i](int, const auto&) {
            ++heard;
            return i % 2 ? CobLifeState::Finished : CobLifeState::Continue;
        });
    }
    // The listeners that finish can add no more than 300 calls: 200 for messages and 100 for
    // discoveries. Passing 1000 therefore takes listeners that go on being served.
    ASSERT_TRUE(waitUntil([&] { return heard > 1000; }));
    // The thread has to end before the test returns, since its notices call lambdas that refer to
    // local variables.
    stop = true;
    bus.join();
}
