#include "workarea/signal_merger.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(SignalMerger, ABurstOfRequestsActsOnceHalfASecondAfterTheFirst)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    KVelkaSignalMerger merger;
    QSignalSpy actions(&merger, &KVelkaSignalMerger::startAtion);

    QElapsedTimer sinceFirst;
    sinceFirst.start();
    merger.execute();
    // Requests keep coming until the action: a merger that restarted on each one would never act.
    QTimer requests;
    QObject::connect(&requests, &QTimer::timeout, &merger, &KVelkaSignalMerger::execute);
    QObject::connect(&merger, &KVelkaSignalMerger::startAtion, &requests, &QTimer::stop);
    requests.start(50);
    ASSERT_TRUE(waitUntil([&] { return actions.count() > 0; }));
    const qint64 elapsed = sinceFirst.elapsed();

    EXPECT_EQ(actions.count(), 1);
    // A coarse timer may fire up to 5% early.
    EXPECT_GE(elapsed, KVelkaSignalMerger::kDelay.count() * 95 / 100);
    EXPECT_FALSE(merger.isPending());

    merger.execute();
    EXPECT_TRUE(merger.isPending());
    ASSERT_TRUE(waitUntil([&] { return actions.count() == 2; }));
}
