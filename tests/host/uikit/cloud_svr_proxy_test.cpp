/*
 * Drives the proxy that links the shell to the cloud service, against a real service process, a
 * silent socket or no service. A call leaves through asyncCall() with a receiver and the name of a
 * slot, and its reply reaches that slot later, through the event loop. The fixture's call() notes
 * which calls have returned, and Replies looks this up for each reply, so the tests can tell
 * whether one came too early. Other tests cover reconnecting, broadcasts and the account.
 */
#include "uikit/cloud_svr_proxy.h"

#include "cloud/lumo_types.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "runtime/settings.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/core_application.h"

#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QSignalSpy>

#include <gmock/gmock.h>

using qor::lumo::LumoIpcResult;
using testing::ElementsAre;

namespace {

/// Writes down every reply, and whether its call had returned by then.
class Replies : public QObject
{
    Q_OBJECT

public:
    // One reply as its slot saw it. If asyncCall() delivered it before returning, the id would not
    // yet be noted and afterReturn would be false.
    struct Reply
    {
        QString slot;
        bool ok;
        QString requestId;
        int state;
        bool afterReturn;
    };

    /// Ids of the calls that have returned.
    QSet<QString> returned;
    // All slots append to this one list, so it also shows the order of replies across different
    // slots.
    QList<Reply> replies;

    // By value, as many callers write their reply slots; `qualified` takes references.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    Q_INVOKABLE void plain(bool ok, QString requestId, LumoIpcResult result)
    {
        replies.append({"plain", ok, requestId, result.state, returned.contains(requestId)});
    }

public slots:
    // The meta-object keeps parameter types as they are spelled. This slot has the full namespace
    // where plain() has the short name, and the proxy must find both.
    void qualified(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result)
    {
        replies.append({"qualified", ok, requestId, result.state, returned.contains(requestId)});
    }
    // The result type depends on the call: getStorageInfo is answered with its own type, so it
    // needs a slot of its own.
    void storage(bool ok, const QString& requestId, const qor::lumo::GetStorageInfoResult& result)
    {
        replies.append({"storage", ok, requestId, result.state, returned.contains(requestId)});
    }
    /// Not a reply slot: the parameters do not fit.
    void plain(int) {}
};

// Builds a message whose content is JSON text inside the argument map. Mind the order: the
// parameters are type and ability, while the text has ability first. busSend(2, 9) thus gives
// "operation":{"ability":9,"type":2}.
qor::lumo::LumoIpcArg busSend(int type, int ability)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = "requestSoftBusCommunicator";
    argument.argMap["__method__"] = "send";
    argument.argMap["content"] = QStringLiteral(R"({"body":"","channelType":0,"done":false,)"
                                                R"("operation":{"ability":%1,"type":%2},"taskId":-1})")
                                     .arg(ability)
                                     .arg(type)
                                     .toStdString();
    return argument;
}

// Asks to hear the messages of one operation. Here the operation is an entry of the map itself and
// not a part of the content as in busSend().
qor::lumo::LumoIpcArg busListen(int type, int ability)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = "requestSoftBusCommunicator";
    argument.argMap["__method__"] = "listenMessage";
    argument.argMap["operation"] = QStringLiteral(R"({"ability":%1,"type":%2})").arg(ability).arg(type).toStdString();
    return argument;
}

class CloudSvrProxyTest : public WithApplication<KCoreApplication>
{
protected:
    KCloudSvrProxy& proxy() { return *application.cloudSvrProxy(); }

    /// Calls and notes that the call has returned.
    QString call(const QString& name, QGenericArgument argument, const char* slot)
    {
        // The generic argument merely points at the caller's variable, which therefore has to live
        // at least until asyncCall() is back. The id is noted after that and not before, which is
        // what makes afterReturn meaningful.
        QString id = proxy().asyncCall(name, argument, &replies, QLatin1String(slot));
        replies.returned.insert(id);
        return id;
    }

    // Named after the running test, so that no two tests of this fixture share a folder and with
    // it a service.
    QString folder =
        temporaryPath(QStringLiteral("cloud-%1").arg(testing::UnitTest::GetInstance()->current_test_info()->name()));
    Replies replies;
};

TEST_F(CloudSvrProxyTest, EveryCallGetsOneReplyAtItsSlotAfterItReturned)
{
    CloudServiceProcess service(folder);
    ASSERT_TRUE(service.start());
    application.getAccountSDK()->signIn("u1");
    // The spy is in place before the connection is asked for, so the signal cannot be missed.
    QSignalSpy connected(&proxy(), &KCloudSvrProxy::socketConnected);
    proxy().connectToService(folder);
    ASSERT_TRUE(connected.wait());

    qor::lumo::LumoIpcArg online = busSend(2, 9);
    // An unknown method is still answered by the service. Its reply has ok set to true, as an
    // answer came, and shows the refusal in a state other than 0.
    qor::lumo::LumoIpcArg unknown;
    unknown.method = "noSuchMethod";
    qor::lumo::GetStorageInfoArg storage;
    // The list mixes both spellings of the argument type, a refused method, another kind of call
    // and a call without a receiver. The last one repeats the first, to show that the call without
    // a receiver does not upset the one after it.
    const QStringList ids = {
        call("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), "plain"),
        call("lumoIpcCall", QGenericArgument("qor::lumo::LumoIpcArg", &online), "qualified"),
        call("lumoIpcCall", QGenericArgument("LumoIpcArg", &unknown), "plain"),
        call("getStorageInfo", QGenericArgument("GetStorageInfoArg", &storage), "storage"),
        proxy().asyncCall("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), nullptr, "plain"),
        call("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), "plain"),
    };
    // Every call has an id of its own, even the one that nobody waits for.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    EXPECT_FALSE(ids.contains(QString()));
    EXPECT_TRUE(replies.replies.isEmpty()) << "no reply before the call has returned";

    // Six calls were made, but one has no receiver, so five replies are due.
    ASSERT_TRUE(waitUntil([&] { return replies.replies.size() == 5; }));
    // The reply of the call without a receiver has gone nowhere; nothing else comes.
    call("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), "plain");
    ASSERT_TRUE(waitUntil([&] { return replies.replies.size() == 6; }));
    // Runs what is still queued, so that a duplicate reply would show up in the count below.
    drainEvents();
    ASSERT_EQ(replies.replies.size(), 6);

    QStringList seen;
    for (const auto& reply : replies.replies) {
        EXPECT_TRUE(reply.ok);
        EXPECT_TRUE(reply.afterReturn);
        seen << reply.slot + " " + (reply.state == 0 ? "ok" : "refused");
    }
    EXPECT_THAT(seen, ElementsAre("plain ok", "qualified ok", "plain refused", "storage ok", "plain ok", "plain ok"));
    EXPECT_EQ(replies.replies.at(0).requestId, ids.at(0));
    // Index 4 among the replies is index 5 among the calls, because the call at index 4 had no
    // receiver.
    EXPECT_EQ(replies.replies.at(4).requestId, ids.at(5));

    // An empty id means that the call was rejected on the spot: here the argument does not fit the
    // call, and below the call is unknown.
    EXPECT_TRUE(call("getStorageInfo", QGenericArgument("LumoIpcArg", &online), "plain").isEmpty());
    EXPECT_TRUE(call("noSuchCall", QGenericArgument("LumoIpcArg", &online), "plain").isEmpty());
}

TEST_F(CloudSvrProxyTest, ACallThatCannotBeAnsweredGetsOkFalse)
{
    // Nothing is connected yet. The call gets an id all the same, and its failure comes through
    // the slot after the return, so a caller can handle it in the same place as a reply.
    qor::lumo::LumoIpcArg online = busSend(2, 9);
    const QString unsent = call("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), "plain");
    EXPECT_FALSE(unsent.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return replies.replies.size() == 1; }));
    EXPECT_FALSE(replies.replies.at(0).ok);
    EXPECT_TRUE(replies.replies.at(0).afterReturn);

    // A service that takes the call and then goes away.
    QString error;
    ASSERT_TRUE(KCloudFolder::prepare(folder, &error));
    // The test itself plays the service: it listens where the proxy looks for one, but never
    // answers.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(KCloudFolder::socketPath(folder)));
    proxy().connectToService(folder);
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    QLocalSocket* connection = silent.nextPendingConnection();
    // The proxy sends something of its own once it is connected. This is read and dropped, so that
    // the bytes awaited further down must belong to the call.
    ASSERT_TRUE(waitUntil([&] { return connection->bytesAvailable() > 0; }));
    connection->readAll();
    const QString lost = call("lumoIpcCall", QGenericArgument("LumoIpcArg", &online), "qualified");
    // The call has to arrive before the connection is cut; otherwise this would be the unsent case
    // again.
    ASSERT_TRUE(waitUntil([&] { return connection->bytesAvailable() > 0; }));
    connection->abort();

    ASSERT_TRUE(waitUntil([&] { return replies.replies.size() == 2; }));
    EXPECT_EQ(replies.replies.at(1).requestId, lost);
    EXPECT_FALSE(replies.replies.at(1).ok);
    // The server is still listening, so the proxy may connect anew. Even then the lost call must
    // not get a second reply.
    drainEvents();
    EXPECT_EQ(replies.replies.size(), 2);
}

TEST_F(CloudSvrProxyTest, ItReconnectsByItselfAndSaysSoEachTime)
{
    CloudServiceProcess service(folder);
    ASSERT_TRUE(service.start());
    // A connection is announced twice, by the proxy and by its event object, and the two must keep
    // step.
    QSignalSpy own(&proxy(), &KCloudSvrProxy::socketConnected);
    QSignalSpy event(proxy().lumoEventObject(), &KLumoEventObject::SocketConnected);
    QSignalSpy lost(proxy().lumoEventObject(), &KLumoEventObject::SocketDisConnected);

    proxy().connectToService(folder);
    EXPECT_EQ(own.count(), 0) << "whoever connects in the same turn hears the first connection too";
    ASSERT_TRUE(waitUntil([&] { return own.count() == 1 && event.count() == 1; }));

    service.kill();
    ASSERT_TRUE(waitUntil([&] { return lost.count() == 1; }));
    EXPECT_FALSE(proxy().isConnected());
    // The service returns in the same folder and connectToService() is not called again, so the
    // second connection is the proxy's own doing.
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(waitUntil([&] { return own.count() == 2 && event.count() == 2; }));
    EXPECT_TRUE(proxy().isConnected());
}

TEST_F(CloudSvrProxyTest, ItFollowsTheAccountAndPassesBroadcastsOnAsText)
{
    CloudServiceProcess service(folder);
    ASSERT_TRUE(service.start());
    // The user signs in before there is a connection, so the proxy has to tell the service about
    // the account once it is connected.
    application.getAccountSDK()->signIn("u1");
    proxy().connectToService(folder);
    // This spy may come after connectToService(), because the signal is not emitted before the
    // event loop runs.
    ASSERT_TRUE(QSignalSpy(&proxy(), &KCloudSvrProxy::socketConnected).wait());
    KCloudUserInfo info;
    EXPECT_TRUE(proxy().getUserInfo(info));
    EXPECT_EQ(info.userId, "u1");
    EXPECT_TRUE(proxy().isLogined());

    QSignalSpy broadcasts(proxy().lumoEventObject(), &KLumoEventObject::signal_broadcast);
    qor::lumo::LumoIpcArg listen = busListen(1, 3);
    call("lumoIpcCall", QGenericArgument("LumoIpcArg", &listen), "plain");
    // The reply shows that the service has taken the request to listen. Without this wait, the
    // other device could appear before anyone listens and its message would be missed.
    ASSERT_TRUE(waitUntil([&] { return replies.replies.size() == 1; }));
    // A second device of the same user on the same service. Its arrival is what the shell has to
    // hear about, exactly once.
    TestDevice other(folder, "home-b", "u1");
    ASSERT_TRUE(other.listen({1, 3}));
    // The service also asks the signed-in shell for its labels.
    const auto busBroadcasts = [&] {
        int count = 0;
        for (const QList<QVariant>& broadcast : broadcasts)
            count += broadcast.at(0).toString().startsWith("act=broadcast&force=true&SoftBusEvent=");
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return busBroadcasts() == 1; }));

    // Now the other way round: the shell just signs out, and the other device must learn of it
    // through the service.
    application.getAccountSDK()->signOut();
    ASSERT_TRUE(other.waitForNotices({1, 3}, 1));
    EXPECT_FALSE(proxy().getUserInfo(info));
    const BusReply list = other.request({2, 2});
    // Signing out does not remove the device from the list. Both are still there, and the shell's
    // own is marked with status 2.
    EXPECT_EQ(list.body.value("data").toObject().value("devices").toArray().size(), 2);
    EXPECT_EQ(deviceIn(list, KCloudDevice::id()).value("status").toInt(), 2);
}

TEST_F(CloudSvrProxyTest, SaysWhenSomeoneSignsInOrOutButNotWhenNothingChanged)
{
    // No service runs here, so the signal must come from the account alone. A sign-in makes the
    // account object emit several signals, which the proxy has to reduce to one: the count goes 1,
    // 1, 2, 3 over the four steps.
    QSignalSpy changes(&proxy(), &KCloudSvrProxy::loginStatusChanged);
    application.getAccountSDK()->signIn("u1");
    EXPECT_EQ(changes.count(), 1);
    application.getAccountSDK()->signIn("u1");
    EXPECT_EQ(changes.count(), 1);
    application.getAccountSDK()->signIn("u2");
    EXPECT_EQ(changes.count(), 2);
    application.getAccountSDK()->signOut();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(proxy().isLogined());
}

TEST_F(CloudSvrProxyTest, TheCloudSwitchesTheDiscoverySettingOfThisDevice)
{
    CloudServiceProcess service(folder);
    ASSERT_TRUE(service.start());
    proxy().connectToService(folder);
    ASSERT_TRUE(QSignalSpy(&proxy(), &KCloudSvrProxy::socketConnected).wait());

    // The request goes to the service, but the effect is expected in the settings on this side.
    // They are polled with a new settings object each time, and a missing key reads as false, so
    // the wait ends only when true has been stored.
    qor::lumo::LumoIpcArg on = busSend(7, 2);
    call("lumoIpcCall", QGenericArgument("LumoIpcArg", &on), "plain");
    ASSERT_TRUE(waitUntil(
        [] { return plx::KQORCloudSettings().value("usercenter/devices/softbus_enable_discover_service").toBool(); }));
}

} // namespace

#include "cloud_svr_proxy_test.moc"
