#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

struct Observed
{
    bool before = false;
    bool inside = false;
    bool after = false;
};

Observed runWorker(bool startInBackground)
{
    Observed observed;
    std::thread worker([&] {
        std::optional<KVelkaThreadPriorityGuard> outer;
        if (startInBackground)
            outer.emplace();
        observed.before = isThreadInBackgroundMode();
        {
            const KVelkaThreadPriorityGuard guard;
            observed.inside = isThreadInBackgroundMode();
        }
        observed.after = isThreadInBackgroundMode();
    });
    worker.join();
    return observed;
}

} // namespace

TEST(ThreadPriorityGuard, PutsAWorkerInTheBackgroundForItsLifetimeOnly)
{
    const Observed observed = runWorker(/*startInBackground=*/false);
    EXPECT_FALSE(observed.before);
    EXPECT_TRUE(observed.inside);
    EXPECT_FALSE(observed.after);
    EXPECT_FALSE(isThreadInBackgroundMode()) << "only the worker changes";
}

TEST(ThreadPriorityGuard, LeavesAWorkerThatWasInTheBackgroundThere)
{
    const Observed observed = runWorker(/*startInBackground=*/true);
    EXPECT_TRUE(observed.before);
    EXPECT_TRUE(observed.inside);
    EXPECT_TRUE(observed.after);
}
