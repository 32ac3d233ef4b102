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

#include <QJsonDocument>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>

using SoftBus::Export::CobLifeState;

namespace {

/// What the bus called back with, from whichever thread.
class Calls
{
public:
    struct Call
    {
        int code;
        QJsonObject envelope;
        QThread* thread;
    };

    SoftBus::Export::Callback callback(CobLifeState answer = SoftBus::Export::Finished)
    {
        return [this, answer](int code, const std::string& text) {
            const QMutexLocker lock(&m_mutex);
            m_calls.append({code, QJsonDocument::fromJson(QByteArray::fromStdString(text)).object(),
                            QThread::currentThread()});
            return answer;
        };
    }

    QList<Call> calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    [[nodiscard]] bool waitFor(int count) const
    {
        return waitUntil([&] { return calls().size() >= count; });
    }

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
};

std::string envelope(int type, int ability)
{
    return QStringLiteral(R"({"body":"","channelType":0,"done":false,"operation":{"ability":%1,"type":%2},"taskId":-1})")
        .arg(ability)
        .arg(type)
        .toStdString();
}

QJsonObject bodyOf(const Calls::Call& call)
{
    return QJsonDocument::fromJson(call.envelope.value("body").toString().toUtf8()).object();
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
    SoftBusSend(envelope(2, 9), online.callback());
    ASSERT_TRUE(waitForTheBus());
    SoftBusSend(envelope(1, 14), unsupported.callback());
    ASSERT_TRUE(unsupported.waitFor(1));

    ASSERT_TRUE(online.waitFor(1));
    const auto answers = online.calls();
    ASSERT_EQ(answers.size(), 1);
    if (answers.at(0).code == 0) {
        EXPECT_TRUE(answers.at(0).envelope.value("done").toBool());
        EXPECT_TRUE(bodyOf(answers.at(0)).value("online").toBool());
    } else {
        EXPECT_EQ(answers.at(0).code, SoftBus::Export::NotConnected) << "asked before the bus had joined";
    }
    EXPECT_NE(answers.at(0).thread, QThread::currentThread());
    EXPECT_NE(unsupported.calls().at(0).code, 0);
    EXPECT_NE(unsupported.calls().at(0).thread, QThread::currentThread());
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
    for (const QJsonValue& device : bodyOf(list.calls().at(0)).value("data").toObject().value("devices").toArray())
        devices << device.toObject().value("identify_info").toObject().value("device_id").toString();
    devices.sort();
    QStringList expected{"home-b", KCloudDevice::id()};
    expected.sort();
    EXPECT_EQ(devices, expected);
}

TEST_F(SoftBusTest, SubscriptionsHearNoticesAndComeBackWithTheService)
{
    Calls changes;
    SoftBusListenMessage(R"({"ability":3,"type":1})", changes.callback(SoftBus::Export::Continue));
    ASSERT_TRUE(waitForTheBus());
    TestDevice other(service.folder(), "home-b", "u1");
    ASSERT_TRUE(changes.waitFor(1));
    EXPECT_NE(changes.calls().at(0).thread, QThread::currentThread());

    service.kill();
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(other.waitForConnection(2));
    ASSERT_TRUE(waitForTheBus());
    const int before = changes.calls().size();
    TestDevice third(service.folder(), "home-c", "u1");
    ASSERT_TRUE(changes.waitFor(before + 1));
    const QJsonObject notice = bodyOf(changes.calls().last());
    EXPECT_EQ(notice.value("devices").toArray().at(0).toObject().value("identify_info").toObject().value("device_id"),
              "home-c");
}

} // namespace
