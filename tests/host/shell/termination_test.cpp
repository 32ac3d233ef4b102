#include "shell/termination.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>
#include <gmock/gmock.h>

namespace {

TEST(QorTermination, SignalsArriveInTheEventLoop)
{
    int argc = 1;
    char name[] = "qor-test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    KQorTermination termination;
    QSignalSpy requested(&termination, &KQorTermination::requested);

    for (const int signalNumber : {SIGTERM, SIGINT}) {
        requested.clear();
        ASSERT_EQ(raise(signalNumber), 0);
        EXPECT_TRUE(requested.count() == 1 || requested.wait());
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.front().front().toInt(), signalNumber);
    }
}

} // namespace
