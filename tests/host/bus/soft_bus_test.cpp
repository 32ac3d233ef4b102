/*
 * Runs the exported bus calls against a real cloud service process and checks what their callbacks
 * receive. SetUp points the process at the service folder, starts the service, signs in and waits
 * for the proxy's connection, and only then does a test touch the bus. Requests go out as JSON
 * envelopes. Answers arrive on another thread, so they are gathered in a mutex-guarded record that
 * tests poll and then unpack with envelopeOf and bodyOf.
 */
#include "bus/soft_bus_export.h"

#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <mutex>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

using SoftBus::Export::CobLifeState;

namespace {

/// What the bus called back with, from whichever thread. The callbacks share it, so that it outlives a test
/// whose subscriptions go on.
class Calls
{
public:
    struct Call
    {
        int code;
        std::string text;
        std::thread::id thread;
    };

    // The answer given here is what the bus gets back after every call: Finished suits a single
    // reply, while a subscription passes Continue to go on hearing notices.
    SoftBus::Export::Callback callback(CobLifeState answer = SoftBus::Export::Finished)
    {
        // Captures the shared state by value, not `this`, so a call that comes after the Calls
        // object is gone still has a mutex and a list to write to.
        return [state = m_state, answer](int code, const std::string& text) {
            const std::lock_guard lock(state->mutex);
            state->calls.push_back({code, text, std::this_thread::get_id()});
            return answer;
        };
    }

    // Returns a copy made under the lock, so a test can index it while the bus thread goes on
    // appending.
    std::vector<Call> calls() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->calls;
    }

    [[nodiscard]] bool waitFor(size_t count) const
    {
        return waitUntil([&] { return calls().size() >= count; });
    }

private:
    // Standard locks, which the thread checker understands.
    struct State
    {
        std::mutex mutex;
        std::vector<Call> calls;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

std::string envelope(int type, int ability)
{
    // The placeholders stand in the reverse order of the parameters: envelope(2, 9) yields
    // "ability":9,"type":2.
    return QStringLiteral(
               R"({"body":"","channelType":0,"done":false,"operation":{"ability":%1,"type":%2},"taskId":-1})")
        .arg(ability)
        .arg(type)
        .toStdString();
}

QJsonObject envelopeOf(const Calls::Call& call)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(call.text)).object();
}

// The body is JSON text held as a string inside the JSON envelope, so it takes a second parse. An
// empty or malformed body gives an empty object.
QJsonObject bodyOf(const Calls::Call& call)
{
    return QJsonDocument::fromJson(envelopeOf(call).value("body").toString().toUtf8()).object();
}

class SoftBusTest : public WithApplication<KCoreApplication>
{
protected:
    void SetUp() override
    {
        // The bus reads the folder when it starts, at its first use in the process.
        KCloudFolder::setCurrent(service.folder());
        ASSERT_TRUE(service.start());
        application.getAccountSDK()->signIn("u1");
        application.cloudSvrProxy()->connectToService(service.folder());
        ASSERT_TRUE(QSignalSpy(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected).wait());
    }

    /// Asks until the bus answers, as it does once it has joined the service.
    [[nodiscard]] bool waitForTheBus()
    {
        // Each try uses a fresh Calls, so an earlier refusal cannot be taken for the current
        // answer. Only code 0 ends the wait.
        return waitUntil([] {
            Calls online;
            SoftBusSend(envelope(2, 9), online.callback());
            return online.waitFor(1) && online.calls().at(0).code == 0;
        });
    }

    CloudServiceProcess service{temporaryPath(QStringLiteral("cloud"))};
};

TEST_F(SoftBusTest, ItAnswersOnAThreadOfItsOwn)
{
    Calls online;
    Calls unsupported;
    // Sent before waiting for the bus on purpose: the answer may be a success or NotConnected, and
    // the branch below accepts either, but exactly one must come.
    SoftBusSend(envelope(2, 9), online.callback());
    ASSERT_TRUE(waitForTheBus());
    SoftBusSend(envelope(1, 14), unsupported.callback());
    ASSERT_TRUE(unsupported.waitFor(1));

    ASSERT_TRUE(online.waitFor(1));
    const auto answers = online.calls();
    ASSERT_EQ(answers.size(), 1);
    if (answers.at(0).code == 0) {
        EXPECT_TRUE(envelopeOf(answers.at(0)).value("done").toBool());
        EXPECT_TRUE(bodyOf(answers.at(0)).value("online").toBool());
    } else {
        EXPECT_EQ(answers.at(0).code, SoftBus::Export::NotConnected) << "asked before the bus had joined";
    }
    EXPECT_NE(answers.at(0).thread, std::this_thread::get_id());
    EXPECT_NE(unsupported.calls().at(0).code, 0);
    EXPECT_NE(unsupported.calls().at(0).thread, std::this_thread::get_id());
}

TEST_F(SoftBusTest, ItListsTheUsersDevices)
{
    TestDevice other(service.folder(), "home-b", "u1");
    ASSERT_TRUE(other.waitForConnection());
    ASSERT_TRUE(waitForTheBus());

    Calls list;
    SoftBusSend(envelope(2, 2), list.callback());
    ASSERT_TRUE(list.waitFor(1));
    QStringList devices;
    for (const QJsonValue device : bodyOf(list.calls().at(0)).value("data").toObject().value("devices").toArray())
        devices << device.toObject().value("identify_info").toObject().value("device_id").toString();
    // Both lists are sorted because the order in which the service names devices is not part of
    // the check.
    devices.sort();
    QStringList expected{"home-b", KCloudDevice::id()};
    expected.sort();
    EXPECT_EQ(devices, expected);
}

TEST_F(SoftBusTest, SubscriptionsHearNoticesAndComeBackWithTheService)
{
    Calls changes;
    // Subscribed before the bus is known to have joined, so this also covers a subscription made
    // early.
    SoftBusListenMessage(R"({"ability":3,"type":1})", changes.callback(SoftBus::Export::Continue));
    ASSERT_TRUE(waitForTheBus());
    TestDevice other(service.folder(), "home-b", "u1");
    ASSERT_TRUE(changes.waitFor(1));
    EXPECT_NE(changes.calls().at(0).thread, std::this_thread::get_id());

    service.kill();
    ASSERT_TRUE(service.start());
    // The count is cumulative: the first connection plus the one after the restart make 2.
    ASSERT_TRUE(other.waitForConnection(2));
    ASSERT_TRUE(waitForTheBus());
    // Devices that rejoin may already have raised notices, so the test counts from here and waits
    // for one more. With 3 calls so far, it waits for the fourth.
    const size_t before = changes.calls().size();
    TestDevice third(service.folder(), "home-c", "u1");
    ASSERT_TRUE(changes.waitFor(before + 1));
    const QJsonObject notice = bodyOf(changes.calls().back());
    EXPECT_EQ(notice.value("devices").toArray().at(0).toObject().value("identify_info").toObject().value("device_id"),
              "home-c");
}

} // namespace
