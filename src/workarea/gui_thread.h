#pragma once

#include <QPointer>

#include <functional>

/// Queues `task` on the GUI thread, from any thread. Without an application the task is dropped.
void postToGuiThread(std::function<void()> task);

/// The same, but drops the task when `guard` has gone by the time it would run. Make the guard on the GUI thread:
/// other threads may copy it, and only the GUI thread looks at it.
template<typename Object>
void postToGuiThread(const QPointer<Object>& guard, std::function<void()> task)
{
    postToGuiThread([guard, task = std::move(task)] {
        if (guard)
            task();
    });
}
