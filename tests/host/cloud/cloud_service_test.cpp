/*
 * Drives a running cloud service through several TestDevices and checks the replies, notices,
 * stored devices and exit codes that come of it. A test joins devices under a home and a user,
 * lets the observer listen before the event, triggers the event from another device and then reads
 * what the observer received. Notices pile up on a device during a test, so the number given to
 * waitForNotices() is a running total. They arrive apart from the replies, hence the wait before
 * an entry is read. The closing tests check the folder's permissions and the stored device id
 * without joining devices.
 */
#include "cloud/QorCloud.h"
#include "cloud/wire/cloud_client.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"
#include "cloud/wire/thrift_buffers.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "runtime/settings.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QtEndian>

#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::Ne;
using Operation = TestDevice::Operation;

namespace {

// Both numbers are needed to tell operations apart: {2, 3} asks for device info, {1, 3} is the
// device change notice and {7, 3} turns discovery off. kDeviceChange, kMessages and
// kDiscoveredService are listened to; the others are sent as requests.
constexpr Operation kDeviceList{2, 2};
constexpr Operation kDeviceInfo{2, 3};
constexpr Operation kDeleteDevice{2, 4};
constexpr Operation kAppendAbility{2, 5};
constexpr Operation kRenameDevice{2, 7};
constexpr Operation kCurrentDevice{2, 8};
constexpr Operation kIsOnline{2, 9};
constexpr Operation kSendMessage{1, 4};
constexpr Operation kDeviceChange{1, 3};
constexpr Operation kMessages{1, 6};
constexpr Operation kDiscoveryOn{7, 2};
constexpr Operation kDiscoveryOff{7, 3};
constexpr Operation kDiscoveredService{7, 4};

QString text(const QJsonObject& object, const char* path)
{
    QJsonValue value = object;
    for (const QString& key : QString::fromLatin1(path).split(QLatin1Char('.')))
        value = value.toObject().value(key);
    return value.isString() ? value.toString() : QString::number(value.toDouble());
}

QJsonObject identify(const QString& deviceId, const QString& userId = QStringLiteral("u1"))
{
    return {{"app_id", "qor-dedivo"}, {"user_id", userId}, {"device_id", deviceId}};
}

// Targets are wrapped one by one in an identify_info object, all under the same user. To address a
// device of another user, pass that user's id too, or the target names a device that does not
// exist.
QJsonObject message(const QStringList& targets, const QString& content, const QString& userId = QStringLiteral("u1"))
{
    QJsonArray devices;
    for (const QString& target : targets)
        devices.append(QJsonObject{{"identify_info", identify(target, userId)}});
    return {{"targets", devices},
            {"body", QJsonObject{{"action", "sync_file_tag"}, {"version", 1}, {"content", content}}}};
}

/// The (1,3) notices of `device`: each entry's device id and type.
QStringList changes(const TestDevice& listener)
{
    // Notices and their entries are flattened in order of arrival, giving strings such as
    // "home-a:1". In these tests type 1 follows a sign-in and type 2 a sign-out or a lost
    // connection.
    QStringList seen;
    for (const QJsonObject& notice : listener.notices(kDeviceChange)) {
        for (const QJsonValue entry : notice.value("devices").toArray())
            seen << text(entry.toObject(), "identify_info.device_id") + ":" + text(entry.toObject(), "type");
    }
    return seen;
}

using CloudServiceTest = CloudServiceTestBase;

TEST_F(CloudServiceTest, TwoHomesOfOneUserListEachOtherWithEveryKey)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");

    // Both devices ask, as the list has to include the asker itself as well as its peer.
    for (auto* asker : {a.get(), b.get()}) {
        const BusReply list = asker->request(kDeviceList, {{"status", 0}});
        EXPECT_EQ(list.code, 0);
        EXPECT_TRUE(list.done);
        EXPECT_EQ(list.body.value("msg").toString(), "success");
        for (const QString id : {"home-a", "home-b"}) {
            const QJsonObject device = deviceIn(list, id);
            // QJsonObject::keys() is sorted, so the names must stand here in alphabetical order. A
            // key that is added or dropped on the service side fails this check.
            EXPECT_THAT(device.keys(),
                        ElementsAre("ability_info", "additional_info", "client_info", "ext", "identify_info",
                                    "last_modified_time", "net_info", "os_info", "register_time", "status"));
            EXPECT_EQ(device.value("status").toInt(), 1);
            EXPECT_EQ(text(device, "identify_info.user_id"), "u1");
            EXPECT_EQ(text(device, "identify_info.device_name"), "Device " + id);
            // contains() compares whole objects: an entry with a further key or another version
            // would not match.
            EXPECT_TRUE(device.value("ability_info")
                            .toArray()
                            .contains(QJsonObject{{"action", "sync_file_tag"}, {"version", 2}}));
            EXPECT_GT(device.value("register_time").toDouble(), 0);
        }
    }

    const BusReply info = a->request(kDeviceInfo, identify("home-b"));
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(text(info.body, "data.identify_info.device_id"), "home-b");
}

TEST_F(CloudServiceTest, AnotherUserSeesNothingOfThem)
{
    const auto a = join("home-a", "u1");
    const auto c = join("home-c", "u2");
    // c listens before b joins, so a notice about b that crossed over to the other user would be
    // recorded and caught at the end.
    ASSERT_TRUE(c->listen(kMessages));
    ASSERT_TRUE(c->listen(kDeviceChange));
    const auto b = join("home-b", "u1");

    EXPECT_TRUE(deviceIn(a->request(kDeviceList), "home-c").isEmpty());
    const BusReply own = c->request(kDeviceList);
    EXPECT_EQ(own.body.value("data").toObject().value("devices").toArray().size(), 1);
    // The request names the right user of home-c and must still fail: what counts is the asker's
    // own sign-in, not the user_id written in the body.
    EXPECT_NE(a->request(kDeviceInfo, identify("home-c", "u2")).code, 0);
    EXPECT_NE(a->request(kRenameDevice, {{"device", identify("home-c", "u2")}, {"name", "Mine"}}).code, 0);

    // With its only target refused, the message as a whole reports a failure code and returns that
    // target in invalid_devices.
    const BusReply ack = a->request(kSendMessage, message({"home-c"}, "secret", "u2"));
    EXPECT_NE(text(ack.body, "status_info.code"), "0");
    EXPECT_EQ(ack.body.value("invalid_devices").toArray().size(), 1);

    // What c does hear comes after whatever it would have heard of the others.
    c->request(kSendMessage, message({"home-c"}, "own", "u2"));
    // c's own message serves as a marker. It was sent last, so once it is here a leaked "secret"
    // would have come before it, and the checks for absence need no fixed delay.
    ASSERT_TRUE(c->waitForNotices(kMessages, 1));
    EXPECT_EQ(text(c->notices(kMessages).at(0).value("msgs").toArray().at(0).toObject(), "body.content"), "own");
    EXPECT_EQ(c->notices(kMessages).size(), 1);
    EXPECT_THAT(changes(*c), ElementsAre());
}

TEST_F(CloudServiceTest, MessagesReachTheirTargetsFromTheSender)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    // Listening has to come before the send, as the test counts on the message arriving as a
    // notice.
    ASSERT_TRUE(b->listen(kMessages));

    // One target exists and the other never joined. The text mixes an accented letter, an
    // ampersand and a character beyond 16 bits, to show that none of them is altered on the way.
    const BusReply ack = a->request(kSendMessage, message({"home-b", "home-gone"}, "héllo & 🙂"));
    EXPECT_EQ(ack.code, 0);
    EXPECT_EQ(text(ack.body, "status_info.code"), "0");
    // An unknown target does not spoil the send: the code is still 0, and the refused target comes
    // back with exactly the three identify fields it was sent with.
    EXPECT_EQ(ack.body.value("invalid_devices").toArray(), QJsonArray{identify("home-gone")});

    ASSERT_TRUE(b->waitForNotices(kMessages, 1));
    const QJsonObject received = b->notices(kMessages).at(0).value("msgs").toArray().at(0).toObject();
    EXPECT_EQ(text(received, "from.device_id"), "home-a");
    EXPECT_EQ(text(received, "from.device_name"), "Device home-a");
    EXPECT_EQ(text(received, "to.device_id"), "home-b");
    EXPECT_EQ(text(received, "body.content"), "héllo & 🙂");
    // Compared as numbers, as text() would round a long id to six digits and could make two
    // different ids look equal.
    EXPECT_EQ(received.value("msg_id").toDouble(), ack.body.value("msg_id").toDouble());
}

TEST_F(CloudServiceTest, ADeviceIsOnlineOnlyWhileSignedIn)
{
    const auto b = join("home-b", "u1");
    // b listens after its own sign-in and before a joins, so the first notice it counts is the one
    // about a.
    ASSERT_TRUE(b->listen(kDeviceChange));
    auto a = join("home-a", "u1");
    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 1));
    EXPECT_TRUE(a->request(kIsOnline).body.value("online").toBool());

    // An empty user signs a out while its connection stays up, which is why a can still ask below
    // and gets an answer.
    a->signIn({});
    // Waiting for the second notice makes sure that the service has handled the sign-out before
    // the status is read.
    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 2));
    EXPECT_FALSE(a->request(kIsOnline).body.value("online").toBool());
    EXPECT_EQ(deviceIn(b->request(kDeviceList), "home-a").value("status").toInt(), 2);
    EXPECT_NE(a->request(kDeviceList).code, 0) << "nobody is signed in on a";

    a->signIn("u1");
    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 3));
    // Destroying the device drops its connection without a sign-out; the others must be told the
    // same as for a sign-out, type 2.
    a.reset();
    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 4));
    EXPECT_THAT(changes(*b), ElementsAre("home-a:1", "home-a:2", "home-a:1", "home-a:2"));
    // The status in the request filters the list: a, now offline, is found under 2 and missing
    // under 1.
    EXPECT_EQ(deviceIn(b->request(kDeviceList, {{"status", 2}}), "home-a").value("status").toInt(), 2);
    EXPECT_TRUE(deviceIn(b->request(kDeviceList, {{"status", 1}}), "home-a").isEmpty());
}

TEST_F(CloudServiceTest, ANoticeReachesEachClientOnce)
{
    const auto b = join("home-b", "u1");
    ASSERT_TRUE(b->listen(kDeviceChange));
    // The second listen of the same client must not double its notices.
    ASSERT_TRUE(b->listen(kDeviceChange));
    const auto a = join("home-a", "u1");
    const auto c = join("home-c", "u1");

    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 2));
    // waitForNotices() is content with two notices, and a duplicate might still be on its way.
    // Pending events are handled first, then the exact list is compared: home-a twice would fail
    // even though the count was reached.
    drainEvents();
    EXPECT_THAT(changes(*b), ElementsAre("home-a:1", "home-c:1"));
}

TEST_F(CloudServiceTest, RenameAndDeleteChangeTheDeviceForEveryone)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    ASSERT_TRUE(b->listen(kDeviceChange));

    // a renames b, not itself: a device may change another one of the same user.
    const BusReply renamed = a->request(kRenameDevice, {{"device", identify("home-b")}, {"name", "Kitchen 厨房"}});
    EXPECT_EQ(renamed.code, 0);
    EXPECT_GT(renamed.body.value("data").toObject().value("last_modified_time").toDouble(), 0);
    // b asks about itself, which shows that the new name is held by the service and not just
    // echoed to the one who renamed.
    EXPECT_EQ(text(b->request(kCurrentDevice).body, "data.identify_info.device_name"), "Kitchen 厨房");
    ASSERT_TRUE(b->waitForNotices(kDeviceChange, 1));
    // The notice names the changed field, so a listener can tell a rename from a sign-in or
    // sign-out.
    EXPECT_EQ(b->notices(kDeviceChange).at(0).value("devices").toArray().at(0).toObject().value("update_keys"),
              QJsonArray{"device_name"});
    // A name of nothing but spaces is refused.
    EXPECT_NE(a->request(kRenameDevice, {{"device", identify("home-b")}, {"name", "  "}}).code, 0);

    // The added ability belongs to the asker, as the request names no device; b then finds it in
    // a's entry of the list.
    EXPECT_EQ(a->request(kAppendAbility, {{"action", "share_screen"}, {"version", 3}}).code, 0);
    EXPECT_TRUE(deviceIn(b->request(kDeviceList), "home-a")
                    .value("ability_info")
                    .toArray()
                    .contains(QJsonObject{{"action", "share_screen"}, {"version", 3}}));

    // Deleting does not remove the entry. The device stays in the list with status 3, next to 1
    // for online and 2 for offline.
    EXPECT_EQ(a->request(kDeleteDevice, identify("home-b")).code, 0);
    EXPECT_EQ(deviceIn(a->request(kDeviceList), "home-b").value("status").toInt(), 3);
}

TEST_F(CloudServiceTest, DiscoveryOnAndOffAnswersAnIdANoticeAndTheSetting)
{
    const auto a = join("home-a", "u1");
    const auto other = join("home-b", "u1");
    ASSERT_TRUE(a->listen(kDiscoveredService));
    ASSERT_TRUE(other->listen(kDiscoveredService));

    // Switching on and off each answer with a discoverId above 0. The notice for switching on
    // carries the same id, with state 2; the one for switching off has state 3.
    const BusReply on = a->request(kDiscoveryOn);
    EXPECT_EQ(on.code, 0);
    EXPECT_GT(on.body.value("discoverId").toDouble(), 0);
    const BusReply off = a->request(kDiscoveryOff);
    EXPECT_GT(off.body.value("discoverId").toDouble(), 0);

    ASSERT_TRUE(a->waitForNotices(kDiscoveredService, 2));
    const auto notices = a->notices(kDiscoveredService);
    EXPECT_EQ(text(notices.at(0), "name"), "qor_softbus_service_discovery");
    EXPECT_EQ(notices.at(0).value("state").toInt(), 2);
    EXPECT_EQ(notices.at(0).value("id").toDouble(), on.body.value("discoverId").toDouble());
    EXPECT_EQ(notices.at(1).value("state").toInt(), 3);
    // The settings reach the device on a path of their own, so having both notices does not mean
    // that both settings are there yet.
    ASSERT_TRUE(waitUntil([&] { return a->cloudSettings().size() == 2; }));
    using Setting = std::pair<QString, QString>;
    EXPECT_THAT(a->cloudSettings(),
                ElementsAre(Setting{"usercenter/devices/softbus_enable_discover_service", "true"},
                            Setting{"usercenter/devices/softbus_enable_discover_service", "false"}));
    // b belongs to the same user and listens to the same operation, yet hears nothing of it.
    EXPECT_TRUE(other->notices(kDiscoveredService).isEmpty()) << "it is a's own discovery";
}

// A refused request still has to be answered under the task id it was given, with a code other
// than 0 and done set. Without that final answer a caller would wait for its task forever.
TEST_F(CloudServiceTest, WhatTheBusDoesNotServeFailsUnderItsTaskId)
{
    const auto a = join("home-a", "u1");
    const auto nobody = join("home-n", "");
    struct Case
    {
        // Borrowed from the unique owners above, which outlive the table.
        TestDevice* device;
        Operation operation;
        QJsonObject body;
    };
    // The first four use operations that are not served, the next two a served operation with a
    // bad body (a number as device_id, an empty action), and the last two a device on which nobody
    // is signed in.
    const Case cases[] = {
        {a.get(), {1, 14}, {{"action", "x"}}},
        {a.get(), {5, 1}, {{"action", "x"}}},
        {a.get(), {7, 0}, {}},
        {a.get(), {0, 0}, {}},
        {a.get(), kDeviceInfo, {{"device_id", 7}}},
        {a.get(), kAppendAbility, {{"action", ""}, {"version", 1}}},
        {nobody.get(), kDeviceList, {}},
        {nobody.get(), kSendMessage, message({"home-a"}, "hi")},
    };
    for (const Case& c : cases) {
        const auto taskId = c.device->send(c.operation, c.body);
        // send() itself must succeed and yield a task id, even for an operation that is bound to
        // fail; the failure belongs to the reply.
        ASSERT_TRUE(taskId);
        const auto answer = c.device->reply(*taskId);
        ASSERT_TRUE(answer) << c.operation.first << "," << c.operation.second;
        EXPECT_THAT(answer->code, Ne(0));
        EXPECT_TRUE(answer->done);
    }
}

TEST_F(CloudServiceTest, ARequestIsAnsweredBeforeItsReplyIsBroadcast)
{
    // The raw client is used instead of request(), because only there can the call's own answer
    // and the broadcast be seen as two events.
    const auto a = join("home-a", "u1");
    QStringList order;
    // Connected before the call goes out, so that a broadcast arriving too early would be recorded
    // as first.
    QObject::connect(&a->client(), &KCloudClient::broadcastReceived, [&] { order << "broadcast"; });
    qor::lumo::LumoIpcArg argument;
    argument.method = "requestSoftBusCommunicator";
    argument.argMap = {
        {"__method__", "send"},
        {"content", R"({"body":"","channelType":0,"done":false,"operation":{"ability":9,"type":2},"taskId":-1})"}};
    a->client().lumoIpcCall(argument, [&](bool ok, const qor::lumo::LumoIpcResult& result) {
        // A bool fills %1 as 1 or 0, so a successful call starts with "reply 1 ". The returned
        // value follows and is left unchecked, as it differs from run to run.
        order << QStringLiteral("reply %1 %2").arg(ok).arg(QString::fromStdString(result.resultMap.at("__return__")));
    });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_THAT(order.at(0).toStdString(), testing::StartsWith("reply 1 "));
    EXPECT_EQ(order.at(1), "broadcast");
}

TEST_F(CloudServiceTest, AnUnknownCallAndACallThatNeedsASignInAnswerAFailureState)
{
    // The empty user joins the device without signing anybody in.
    const auto a = join("home-a", "");
    std::optional<int> lumoState;
    std::optional<int> storageState;
    qor::lumo::LumoIpcArg unknown;
    unknown.method = "noSuchMethod";
    // A failed transport is recorded as -1 and an answer as its state. The check for more than 0
    // thus passes only if the service really answered and reported a failure.
    a->client().lumoIpcCall(unknown, [&](bool ok, const auto& result) { lumoState = ok ? result.state : -1; });
    qor::lumo::GetStorageInfoArg storage;
    a->client().getStorageInfo(storage, [&](bool ok, const auto& result) { storageState = ok ? result.state : -1; });
    ASSERT_TRUE(waitUntil([&] { return lumoState && storageState; }));
    EXPECT_GT(*lumoState, 0);
    EXPECT_GT(*storageState, 0);
}

/// Bytes that break the protocol, each from a client of its own.
QByteArray frame(const QByteArray& message)
{
    // A message goes out behind its length as four big-endian bytes: "not thrift at all" has 17,
    // so it starts with 00 00 00 11.
    QByteArray length(4, '\0');
    qToBigEndian<qint32>(message.size(), length.data());
    return length + message;
}

// Well formed, but sent by a client that never joined. The generated client writes into a memory
// buffer instead of a socket; only the send half is called, so the input stays unread and just
// satisfies the constructor.
QByteArray callBeforeJoin()
{
    qor::cloud::KThriftOutput output;
    qor::cloud::KThriftInput input;
    qor::lumo::QorCloudClient client(input.protocol(), output.protocol());
    client.send_lumoIpcCall(qor::lumo::LumoIpcArg());
    return output.takeFrames();
}

TEST_F(CloudServiceTest, AClientThatBreaksTheProtocolIsDroppedAlone)
{
    const auto a = join("home-a", "u1");
    ASSERT_TRUE(a->listen(kDeviceChange));
    // In order: a proper frame with senseless content, a length of 2147483647 with only 64 bytes
    // behind it, a frame of length zero, and a valid call made too early.
    const QByteArray cases[] = {
        frame("not thrift at all"),
        QByteArray::fromHex("7fffffff") + QByteArray(64, 'x'),
        QByteArray::fromHex("00000000"),
        callBeforeJoin(),
    };
    for (const QByteArray& bytes : cases) {
        QLocalSocket rogue;
        rogue.connectToServer(KCloudFolder::socketPath(service.folder()));
        ASSERT_TRUE(rogue.waitForConnected());
        rogue.write(bytes);
        // The service has to close the connection by itself; the rogue only waits for it.
        EXPECT_TRUE(waitUntil([&] { return rogue.state() == QLocalSocket::UnconnectedState; }))
            << bytes.left(8).toHex().constData();
    }
    const auto b = join("home-b", "u1");
    ASSERT_TRUE(a->waitForNotices(kDeviceChange, 1));
    EXPECT_EQ(a->request(kIsOnline).code, 0);
    // A count of 1 shows that a never had to reconnect, so neither a crash nor a dropped neighbour
    // went unnoticed.
    EXPECT_EQ(a->connections(), 1);
    EXPECT_TRUE(service.isRunning());
}

TEST_F(CloudServiceTest, ACompanionSharesItsShellsSignIn)
{
    const auto shell = join("home-a", "u1");
    // Same home, no user of its own: what the companion may do comes from the shell's sign-in.
    const auto companion = join("home-a", "", qor::lumo::ClientRole::Companion);
    EXPECT_TRUE(companion->request(kIsOnline).body.value("online").toBool());
    EXPECT_FALSE(deviceIn(companion->request(kDeviceList), "home-a").isEmpty());

    // A companion's own sign-in must not count. If it did, the companion would still be online as
    // u2 after the shell has signed out.
    companion->signIn("u2");
    shell->signIn({});
    // Asked repeatedly, since signIn() may return before the service has handled the sign-out.
    ASSERT_TRUE(waitUntil([&] { return !shell->request(kIsOnline).body.value("online").toBool(); }));
    EXPECT_FALSE(companion->request(kIsOnline).body.value("online").toBool());
}

TEST_F(CloudServiceTest, TheServiceLeavesShortlyAfterItsLastClient)
{
    auto a = join("home-a", "u1");
    CloudServiceProcess second(service.folder());
    // The second process may be gone before start() has looked at it, so a failed start is
    // accepted as long as nothing is left running.
    ASSERT_TRUE(second.start() || !second.isRunning());
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0) << "a second service of the folder leaves at once";
    EXPECT_TRUE(service.isRunning());

    // a was the last client; the service now ends by itself and with exit code 0.
    a.reset();
    ASSERT_TRUE(service.waitForExit());
    EXPECT_EQ(service.exitCode(), 0);
}

TEST_F(CloudServiceTest, OfflineDevicesOutliveTheService)
{
    const auto a = join("home-a", "u1");
    // b joins and leaves at once, which leaves an offline device behind.
    join("home-b", "u1").reset();
    // The service is killed while a is connected, so b's entry must have been stored before and
    // not on an orderly exit.
    service.kill();
    ASSERT_TRUE(service.start());
    // The second connection is the one to the restarted service; asking earlier could still meet
    // the broken one.
    ASSERT_TRUE(a->waitForConnection(2));

    const QJsonObject b = deviceIn(a->request(kDeviceList), "home-b");
    EXPECT_EQ(b.value("status").toInt(), 2);
    EXPECT_EQ(text(b, "identify_info.device_name"), "Device home-b");
}

mode_t modeOf(const QString& path)
{
    // Starts zeroed, so a path that cannot be read yields mode 0 and fails the comparison with
    // 0700.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // Keeps the nine permission bits and drops the file type: 040700 for a folder becomes 0700.
    return status.st_mode & 0777;
}

TEST(CloudFolderTest, OnlyTheUserMayEnterIt)
{
    QString error;
    const QString fresh = temporaryPath(QStringLiteral("folders/fresh"));
    ASSERT_TRUE(KCloudFolder::prepare(fresh, &error)) << qPrintable(error);
    EXPECT_EQ(modeOf(fresh), 0700u);

    const QString open = temporaryPath(QStringLiteral("folders/open"));
    // An existing folder has to be tightened too. The mode is set explicitly, as the one mkpath()
    // gives depends on the umask.
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    ASSERT_TRUE(KCloudFolder::prepare(open, &error));
    EXPECT_EQ(modeOf(open), 0700u);

    const QString link = temporaryPath(QStringLiteral("folders/link"));
    // The link points to a folder that was accepted just above, so it is refused for being a link
    // and nothing else.
    ASSERT_TRUE(QFile::link(open, link));
    EXPECT_FALSE(KCloudFolder::prepare(link, &error));
}

TEST(CloudDeviceTest, TheDeviceIdStaysWithTheHome)
{
    const QString id = KCloudDevice::id();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(KCloudDevice::id(), id);
    // A new settings object reads the id by its key, which shows that it was stored and not merely
    // remembered by KCloudDevice.
    plx::KBaseSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("device/id")).toString(), id) << "another process of this home reads it";
    EXPECT_EQ(KCloudDevice::hello(qor::lumo::ClientRole::Shell, "u1").deviceId, id.toStdString());
}

} // namespace
