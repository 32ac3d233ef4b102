#include "softbus/business/device_info_listener.h"

#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using SoftBus::Business::KDeviceInfoListener;
using SoftBus::Business::KStatusMsg;

using DeviceInfoListener = WithApplication<QCoreApplication>;

// Device notices arrive on the bus's thread, so a host emits there and its receivers hear it on their own thread.
TEST_F(DeviceInfoListener, CarriesItsSignalsToAReceiverOnAnotherThread)
{
    KDeviceInfoListener listener;
    QObject receiver;
    std::optional<bool> online;
    std::optional<KStatusMsg> changed;
    QObject::connect(&listener, &KDeviceInfoListener::listenCurrentDeviceOnlineChange, &receiver,
                     [&](bool value) { online = value; });
    QObject::connect(&listener, &KDeviceInfoListener::listenDeviceInfoChange, &receiver,
                     [&](const KStatusMsg& value) { changed = value; });

    KStatusMsg status;
    status.success = true;
    status.device.identify_info.device_id = QStringLiteral("d2");
    status.device.local = true;
    std::thread bus([&] {
        emit listener.listenCurrentDeviceOnlineChange(true);
        emit listener.listenDeviceInfoChange(status);
    });
    bus.join();

    ASSERT_TRUE(waitUntil([&] { return online && changed; }));
    EXPECT_TRUE(*online);
    EXPECT_TRUE(changed->success);
    EXPECT_EQ(changed->device.identify_info.device_id, "d2");
    EXPECT_TRUE(changed->device.local);
}
