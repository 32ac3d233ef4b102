#include "softbus/business/communicator_proxy.h"

#include "signed_in_device.h"
#include "support/recorded_lines.h"

#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <dlfcn.h>
#include <mutex>

using namespace SoftBus;
using namespace SoftBus::Business;
using namespace SoftBus::Protocol;

namespace {

/// What callbacks heard on the bus's thread, for the GUI thread to look at.
template<typename Value>
class Heard
{
public:
    void add(Value value)
    {
        const std::lock_guard lock(m_mutex);
        m_values.push_back(std::move(value));
        m_threads.push_back(QThread::currentThread());
    }

    std::vector<Value> values() const
    {
        const std::lock_guard lock(m_mutex);
        return m_values;
    }

    size_t size() const { return values().size(); }

    bool allOn(QThread* thread) const
    {
        const std::lock_guard lock(m_mutex);
        return std::all_of(m_threads.begin(), m_threads.end(), [&](QThread* heard) { return heard == thread; });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Value> m_values;
    std::vector<QThread*> m_threads;
};

/// The device bus loaded into this process, as the shell loads it.
class DirectChannelTest : public SignedInDevice
{
protected:
    void SetUp() override
    {
        SignedInDevice::SetUp();
        const QByteArray path = (QCoreApplication::applicationDirPath() + "/libmirtalhub.so").toLocal8Bit();
        ASSERT_NE(dlopen(path.constData(), RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    }

    KCommunicatorProxy& proxy() { return *KCommunicatorProxy::instance(); }

    /// The service learns of the sign-in and of the bus's joining on its own time.
    void waitUntilTheBusKnowsThisDevice()
    {
        ASSERT_TRUE(waitUntil([&] {
            const auto code = std::make_shared<std::atomic<int>>(-1);
            proxy().getCurrentDeviceInfo(
                [code](int replyCode, const auto& reply) { *code = replyCode != 0 ? replyCode : reply.code; });
            return waitUntil([&] { return *code != -1; }) && *code == 0;
        }));
    }

    DeviceInfo currentDevice()
    {
        const auto replies = std::make_shared<Heard<std::pair<int, DeviceResponse<DeviceInfo>>>>();
        proxy().getCurrentDeviceInfo([replies](int code, const auto& reply) { replies->add({code, reply}); });
        EXPECT_TRUE(waitUntil([&] { return replies->size() == 1; }));
        return replies->size() ? replies->values()[0].second.data : DeviceInfo{};
    }
};

} // namespace

TEST_F(DirectChannelTest, ChoosesTheBusInThisProcessWhenItIsLoaded)
{
    EXPECT_TRUE(softBusCoreLoaded());
    KCommunicatorProxy::instance();
    EXPECT_EQ(logLinesWith("mirtaldesk: create Business::KCommunicator").size(), 1);
    EXPECT_TRUE(logLinesWith("create Business::KCommunicatorIpc").empty());
}

TEST_F(DirectChannelTest, RequestsAreAnsweredOnTheBussThread)
{
    waitUntilTheBusKnowsThisDevice();
    const auto current = std::make_shared<Heard<std::pair<int, DeviceResponse<DeviceInfo>>>>();
    const auto online = std::make_shared<Heard<std::pair<int, bool>>>();
    const auto list = std::make_shared<Heard<std::pair<int, DeviceResponse<DeviceInfoList>>>>();
    EXPECT_EQ(proxy().getCurrentDeviceInfo([current](int code, const auto& reply) { current->add({code, reply}); }), 0);
    EXPECT_EQ(proxy().isDeviceOnline([online](int code, bool isOnline) { online->add({code, isOnline}); }), 0);
    EXPECT_EQ(proxy().getDeviceInfoList(0, [list](int code, const auto& reply) { list->add({code, reply}); }), 0);
    ASSERT_TRUE(waitUntil([&] { return current->size() == 1 && online->size() == 1 && list->size() == 1; }));

    const auto [code, reply] = current->values()[0];
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.msg, "success");
    EXPECT_FALSE(reply.data.identify_info.device_id.isEmpty());
    EXPECT_EQ(reply.data.identify_info.user_id, "u1");
    EXPECT_EQ(reply.data.status, 1);
    ASSERT_EQ(reply.data.ability_info.size(), 1);
    EXPECT_EQ(reply.data.ability_info[0].action, "sync_file_tag");
    EXPECT_EQ(reply.data.ability_info[0].version, 2);
    EXPECT_EQ(online->values()[0], std::pair(0, true));
    ASSERT_EQ(list->values()[0].second.data.devices.size(), 1);
    EXPECT_EQ(list->values()[0].second.data.devices[0].identify_info.device_id, reply.data.identify_info.device_id);

    EXPECT_FALSE(current->allOn(QThread::currentThread()));
}

TEST_F(DirectChannelTest, DeviceChangesReachTheListenersOnTheBussThread)
{
    const auto changes = std::make_shared<Heard<NoticeStatus>>();
    const auto online = std::make_shared<Heard<std::pair<int, bool>>>();
    proxy().listenDeviceInfoChange([changes](int, const NoticeStatus& notice) {
        changes->add(notice);
        return CobLifeState::Continue;
    });
    proxy().listenCurrentDeviceOnlineChange([online](int code, bool isOnline) {
        online->add({code, isOnline});
        return CobLifeState::Continue;
    });
    waitUntilTheBusKnowsThisDevice();
    const DeviceInfo device = currentDevice();

    const auto renamed = std::make_shared<Heard<int>>();
    const Identify identify{device.identify_info.app_id, device.identify_info.user_id, device.identify_info.device_id};
    proxy().renameDevice(identify, "Кухня", [renamed](int code, const auto&) { renamed->add(code); });
    ASSERT_TRUE(waitUntil([&] { return renamed->size() == 1 && changes->size() >= 1 && online->size() == 1; }));
    EXPECT_EQ(renamed->values()[0], 0);
    EXPECT_EQ(changes->values()[0].devices.value(0).identify_info.device_id, identify.device_id);
    EXPECT_EQ(currentDevice().identify_info.device_name, QString::fromUtf8("Кухня"));
    EXPECT_EQ(online->values()[0], std::pair(0, true)) << "the first report of an online device";

    application.getAccountSDK()->signOut();
    ASSERT_TRUE(waitUntil([&] { return online->size() == 2; }));
    EXPECT_EQ(online->values()[1], std::pair(0, false));
    EXPECT_FALSE(changes->allOn(QThread::currentThread()));
}

TEST_F(DirectChannelTest, SubscriptionsOutliveARestartOfTheService)
{
    const auto changes = std::make_shared<Heard<NoticeStatus>>();
    proxy().listenDeviceInfoChange([changes](int, const NoticeStatus& notice) {
        changes->add(notice);
        return CobLifeState::Continue;
    });
    waitUntilTheBusKnowsThisDevice();
    const DeviceInfo device = currentDevice();

    service.kill();
    ASSERT_TRUE(waitUntil([&] { return !application.cloudSvrProxy()->isConnected(); }));
    service.start();
    ASSERT_TRUE(waitUntil([&] { return application.cloudSvrProxy()->isConnected(); }));

    const Identify identify{device.identify_info.app_id, device.identify_info.user_id, device.identify_info.device_id};
    const size_t before = changes->size();
    ASSERT_TRUE(waitUntil([&] {
        // The bus joins again on its own time; ask until it has.
        proxy().renameDevice(identify, "after the restart", [](int, const auto&) {});
        return waitUntil([&] { return changes->size() > before; }, std::chrono::milliseconds(500));
    }));
}

TEST_F(DirectChannelTest, SubscribingWhileTheBusDeliversIsSafe)
{
    waitUntilTheBusKnowsThisDevice();
    const DeviceInfo device = currentDevice();
    const Identify identify{device.identify_info.app_id, device.identify_info.user_id, device.identify_info.device_id};
    const auto heard = std::make_shared<std::atomic<int>>(0);
    for (int round = 0; round < 30; ++round) {
        proxy().listenDeviceInfoChange([heard, round](int, const NoticeStatus&) {
            ++*heard;
            return round % 2 ? CobLifeState::Finished : CobLifeState::Continue;
        });
        proxy().listenMsg("round", [](int, const KMsg&) { return CobLifeState::Finished; });
        proxy().renameDevice(identify, "round " + std::to_string(round), [](int, const auto&) {});
    }
    ASSERT_TRUE(waitUntil([&] { return *heard >= 30; }));
}

TEST_F(DirectChannelTest, FileTaskStatesReachTheGuiThread)
{
    waitUntilTheBusKnowsThisDevice();
    const auto heard = std::make_shared<Heard<int>>();
    EXPECT_EQ(proxy().listenFileTaskInfo("file",
                                         [heard](int code, const KFileTaskInfo&) {
                                             heard->add(code);
                                             return CobLifeState::Continue;
                                         }),
              0);
    // This bus keeps no file tasks: it refuses the subscription, and that answer too comes as a file-task state.
    ASSERT_TRUE(waitUntil([&] { return heard->size() == 1; }));
    EXPECT_NE(heard->values()[0], 0);
    EXPECT_TRUE(heard->allOn(QThread::currentThread()));
}
