#include "host/uikit/with_application.h"
#include "support/display.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <pthread.h>

#include <gtest/gtest.h>

namespace {

std::atomic<int> forks = 0;

/// The display of its own that a test of pages or of the shell runs on, counting the forks of this process.
class OwnDisplay : public WithApplication<QApplication>
{
protected:
    static void SetUpTestSuite()
    {
        useRealDisplay();
        pthread_atfork([] { ++forks; }, nullptr, nullptr);
    }
};

} // namespace

// A child forked from a process with threads may wait forever, before it gets to exec, on a lock that another
// thread held at the fork (the address sanitizer's allocator has such locks), and whoever waits for it waits with
// it. Showing a window asks for the session's message bus; a bus that must first be started is started so.
TEST_F(OwnDisplay, AWindowShownOnItForksNoProcess)
{
    const int before = forks;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(forks - before, 0);
}
