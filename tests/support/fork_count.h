#pragma once

#include <pthread.h>

#include <atomic>

/// How many times this process has forked since the first call: every fork runs the fork handlers, which is where
/// a lock that another thread holds can be left held in the child.
inline int forksSoFar()
{
    static std::atomic<int> forks{0};
    static const bool counting = [] {
        pthread_atfork([] { forks.fetch_add(1, std::memory_order_relaxed); }, nullptr, nullptr);
        return true;
    }();
    static_cast<void>(counting);
    return forks.load(std::memory_order_relaxed);
}
