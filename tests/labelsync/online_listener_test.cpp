#include "manager/device_online_listener.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using SoftBus::Export::CobLifeState;

class Receiver : public QObject
{
public:
    CobLifeState onCurrentDeviceOnlineChange(int code, bool online)
    {
        EXPECT_EQ(QThread::currentThread(), thread());
        notices.push_back({code, online});
        return answer;
    }

    std::vector<std::pair<int, bool>> notices;
    CobLifeState answer = CobLifeState::Continue;
};

/// Calls the listener on a thread of its own, as the bus does.
CobLifeState fromBusThread(const KDeviceOnlineListener<Receiver>& listener, int code, bool online)
{
    CobLifeState answer{};
    std::thread bus([&] { answer = listener(code, online); });
    bus.join();
    return answer;
}

TEST(DeviceOnlineListener, NoticesReachTheReceiverOnItsThreadUntilItIsGone)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication application(argc, argv);
    auto receiver = std::make_unique<Receiver>();
    const KDeviceOnlineListener<Receiver> listener(receiver.get());

    EXPECT_EQ(fromBusThread(listener, 0, true), CobLifeState::Continue);
    EXPECT_EQ(fromBusThread(listener, 7, false), CobLifeState::Continue);
    ASSERT_TRUE(waitUntil([&] { return receiver->notices.size() == 2; }));
    EXPECT_EQ(receiver->notices[0], std::make_pair(0, true));
    EXPECT_EQ(receiver->notices[1], std::make_pair(7, false));

    // A notice queued before the receiver went ends the listening once it runs.
    fromBusThread(listener, 0, true);
    receiver.reset();
    drainEvents();
    EXPECT_EQ(fromBusThread(listener, 0, true), CobLifeState::Finished);
}

TEST(DeviceOnlineListener, ReceiverThatFinishedEndsTheListening)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication application(argc, argv);
    Receiver receiver;
    receiver.answer = CobLifeState::Finished;
    const KDeviceOnlineListener<Receiver> listener(&receiver);
    fromBusThread(listener, 0, true);
    ASSERT_TRUE(waitUntil([&] { return receiver.notices.size() == 1; }));
    EXPECT_EQ(fromBusThread(listener, 0, false), CobLifeState::Finished);
    drainEvents();
    EXPECT_EQ(receiver.notices.size(), 1u);
}

} // namespace
