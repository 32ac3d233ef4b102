#include "softbus/business/communicator_proxy.h"

#include "signed_in_device.h"
#include "support/recorded_lines.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace SoftBus;
using namespace SoftBus::Business;
using namespace SoftBus::Protocol;

namespace {

/// The device bus through the cloud service, as the add-on uses it when the shell has not loaded the bus.
class IpcChannelTest : public SignedInDevice
{
protected:
    KCommunicatorProxy& proxy() { return *KCommunicatorProxy::instance(); }

    DeviceResponse<DeviceInfo> currentDevice()
    {
        const auto current = std::make_shared<std::optional<DeviceResponse<DeviceInfo>>>();
        proxy().getCurrentDeviceInfo([current, gui = application.thread()](int code, const auto& reply) {
            EXPECT_EQ(QThread::currentThread(), gui);
            *current = reply;
            (*current)->code = code != 0 ? code : reply.code;
        });
        EXPECT_TRUE(waitUntil([&] { return current->has_value(); }));
        return current->value_or(DeviceResponse<DeviceInfo>{});
    }
};

} // namespace

TEST_F(IpcChannelTest, ChoosesTheCloudServiceWhenTheBusIsNotLoaded)
{
    EXPECT_FALSE(softBusCoreLoaded());
    const DeviceResponse<DeviceInfo> current = currentDevice();
    EXPECT_EQ(logLinesWith("mirtaldesk: create Business::KCommunicatorIpc").size(), 1);
    EXPECT_EQ(current.code, 0);
    EXPECT_EQ(current.data.identify_info.user_id, "u1");
    EXPECT_EQ(current.data.status, 1);
}

TEST_F(IpcChannelTest, AServiceThatCameBackHasTheSubscriptionsAgain)
{
    const auto changes = std::make_shared<std::vector<NoticeStatus>>();
    proxy().listenDeviceInfoChange([changes](int, const NoticeStatus& notice) {
        changes->push_back(notice);
        return CobLifeState::Continue;
    });
    const DeviceInfo device = currentDevice().data;
    const Identify identify{device.identify_info.app_id, device.identify_info.user_id, device.identify_info.device_id};

    QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    service.kill();
    service.start();
    ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
    ASSERT_EQ(currentDevice().code, 0);

    changes->clear();
    const auto renamed = std::make_shared<int>(-1);
    proxy().renameDevice(identify, "after the restart", [renamed](int code, const auto&) { *renamed = code; });
    ASSERT_TRUE(waitUntil([&] { return *renamed != -1 && !changes->empty(); }));
    EXPECT_EQ(*renamed, 0);
    EXPECT_EQ((*changes)[0].devices.value(0).identify_info.device_id, identify.device_id);
    EXPECT_EQ(logLinesWith("KCommunicatorProxy::reRegisterListen: re-register listen").size(), 1)
        << "when the service came back";
}
