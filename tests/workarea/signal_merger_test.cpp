/*
 * Checks that a signal merger folds a burst of requests into one action after its delay, and that
 * it can be started again afterwards.
 */
#include "workarea/signal_merger.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SignalMerger, ABurstOfRequestsActsOnceWithoutRestartingItsDelay)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    KVelkaSignalMerger merger;
    QSignalSpy actions(&merger, &KVelkaSignalMerger::startAtion);

    merger.execute();
    // Requests keep coming until the action: a merger that restarted on each one would never act.
    int foldedRequests = 0;
    QTimer requests;
    QObject::connect(&requests, &QTimer::timeout, &merger, [&] {
        // Read before execute, so it counts only requests that arrive while an earlier one is
        // still waiting.
        foldedRequests += merger.isPending();
        merger.execute();
    });
    QObject::connect(&merger, &KVelkaSignalMerger::startAtion, &requests, &QTimer::stop);
    // A tenth of the delay puts several requests inside one waiting period.
    requests.start(KVelkaSignalMerger::kDelay / 10);
    ASSERT_TRUE(waitUntil([&] { return actions.count() > 0; }));

    EXPECT_EQ(actions.count(), 1);
    EXPECT_GT(foldedRequests, 0);
    EXPECT_FALSE(merger.isPending());

    merger.execute();
    EXPECT_TRUE(merger.isPending());
    ASSERT_TRUE(waitUntil([&] { return actions.count() == 2; }));
}
