/*
 * Checks that SIGTERM and SIGINT come out as a Qt signal with their number instead of ending the
 * process.
 */
#include "host/uikit/with_application.h"
#include "shell/termination.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>
#include <gmock/gmock.h>

namespace {

using QorTermination = WithApplication<QCoreApplication>;

TEST_F(QorTermination, SignalsArriveInTheEventLoop)
{
    KQorTermination termination;
    QSignalSpy requested(&termination, &KQorTermination::requested);

    for (const int signalNumber : {SIGTERM, SIGINT}) {
        requested.clear();
        ASSERT_EQ(raise(signalNumber), 0);
        // The signal may have been emitted already; wait() would then look for another one and
        // time out.
        EXPECT_TRUE(requested.count() == 1 || requested.wait());
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.front().front().toInt(), signalNumber);
    }
}

} // namespace
