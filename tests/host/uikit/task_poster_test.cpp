/*
 * Exercises a poster that runs tasks on a worker thread and hands their callbacks back to the
 * application's thread. The tests control timing with a task that blocks on the latch `release`,
 * so that later tasks stay queued, and with `started`, which tells that the worker has picked a
 * task up. Callbacks are observed by waiting with waitUntil, or by draining events before checking
 * that none came. A test that posts the blocking task has to count the latch down, or the worker
 * stays held.
 */
#include "uikit/task_poster.h"

#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>

namespace {

class TaskPoster : public WithApplication<QCoreApplication>
{
protected:
    /// A task that holds the worker until `release` is counted down.
    KThreadTaskPoster::Task blocker()
    {
        // Ignores the cancel flag, so cancelling does not free the worker; counting down `release`
        // does.
        return [this](const volatile bool&) {
            started = true;
            release.wait();
        };
    }

    std::unique_ptr<KThreadTaskPoster> poster = std::make_unique<KThreadTaskPoster>();
    std::atomic<bool> started = false;
    std::latch release{1};
};

} // namespace

TEST_F(TaskPoster, RunsTasksInOrderOnOneWorkerAndCallsBackOnTheGuiThread)
{
    std::mutex mutex;
    std::vector<int> order;
    std::vector<QThread*> workers;
    std::vector<QThread*> callbackThreads;
    for (int task = 0; task < 5; ++task) {
        // `task` is captured by value, as the loop variable changes before the worker reads it.
        // The lists are captured by reference and filled as the tasks and callbacks run.
        poster->postTask(
            [&, task](const volatile bool&) {
                const std::lock_guard lock(mutex);
                order.push_back(task);
                workers.push_back(QThread::currentThread());
            },
            KTHREAD_TASK_LOCATION, [&] { callbackThreads.push_back(QThread::currentThread()); });
    }

    // Five callbacks mean that the five tasks have run, so the lists can then be read without the
    // mutex.
    ASSERT_TRUE(waitUntil([&] { return callbackThreads.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(workers.front(), application.thread());
    EXPECT_EQ(std::count(workers.begin(), workers.end(), workers.front()), 5);
    EXPECT_EQ(std::count(callbackThreads.begin(), callbackThreads.end(), application.thread()), 5);
}

TEST_F(TaskPoster, ACancelledTaskThatHasNotStartedNeverRuns)
{
    // Occupies the worker, so the next task is still in the queue when it is cancelled.
    poster->postTask(blocker(), KTHREAD_TASK_LOCATION);
    bool ran = false;
    bool calledBack = false;
    const auto canceller =
        poster->postTask([&](const volatile bool&) { ran = true; }, KTHREAD_TASK_LOCATION, [&] { calledBack = true; });
    bool lastDone = false;
    // Queued behind the cancelled task: its callback shows that the worker has gone past that one,
    // which makes the two negative checks below meaningful.
    poster->postTask([](const volatile bool&) {}, KTHREAD_TASK_LOCATION, [&] { lastDone = true; });

    canceller->cancel();
    release.count_down();

    ASSERT_TRUE(waitUntil([&] { return lastDone; }));
    EXPECT_TRUE(canceller->isCancelled());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(calledBack);
}

TEST_F(TaskPoster, ARunningTaskSeesItsCancelAndLosesItsCallback)
{
    std::atomic<bool> sawCancel = false;
    bool calledBack = false;
    const auto canceller = poster->postTask(
        [&](const volatile bool& cancelled) {
            started = true;
            while (!cancelled)
                std::this_thread::yield();
            sawCancel = true;
        },
        KTHREAD_TASK_LOCATION, [&] { calledBack = true; });
    // The cancel has to hit a task that is already running; sent earlier, it could drop the task
    // from the queue and `sawCancel` would stay false.
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));

    canceller->cancel();

    ASSERT_TRUE(waitUntil([&] { return sawCancel.load(); }));
    // Gives a callback that was queued by mistake the chance to arrive before the check.
    drainEvents();
    EXPECT_FALSE(calledBack);
}

TEST_F(TaskPoster, ACancellerSetToCancelWhenDestroyedCancelsAsItGoes)
{
    std::atomic<bool> sawCancel = false;
    auto canceller = poster->postTask(
        [&](const volatile bool& cancelled) {
            started = true;
            while (!cancelled)
                std::this_thread::yield();
            sawCancel = true;
        },
        KTHREAD_TASK_LOCATION);
    // Waits behind the spinning task, so its canceller is dropped while the task is still queued.
    auto dropped = poster->postTask(blocker(), KTHREAD_TASK_LOCATION);
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));

    dropped.reset(); // Dropping an ordinary canceller leaves its task alone.
    canceller->setCancelWhenDestroy();
    canceller.reset();

    EXPECT_TRUE(waitUntil([&] { return sawCancel.load(); }));
    // Frees the blocking task, so that the poster can finish its queue when the fixture is
    // destroyed.
    release.count_down();
}

TEST_F(TaskPoster, DeletingThePosterFinishesItsQueueButDeliversNoCallback)
{
    std::atomic<bool> secondRan = false;
    bool calledBack = false;
    poster->postTask(blocker(), KTHREAD_TASK_LOCATION, [&] { calledBack = true; });
    poster->postTask([&](const volatile bool&) { secondRan = true; }, KTHREAD_TASK_LOCATION,
                     [&] { calledBack = true; });
    // The release has to come from another thread, because poster.reset() blocks this one until
    // the queue has run out.
    std::thread releaser([&] {
        while (!started)
            std::this_thread::yield();
        release.count_down();
    });

    // Both callbacks belong to tasks that end during this call, while this thread runs no events.
    poster.reset();

    EXPECT_TRUE(secondRan) << "the worker was joined after its queue ran out";
    releaser.join();
    drainEvents();
    EXPECT_FALSE(calledBack);
}
