#pragma once

#include <chrono>
#include <functional>

/// Only a failing test waits this long, so it is generous.
inline constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(30);

/// Turns the event loop, if there is one, until `condition` holds. False when it still does not after `limit`.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kWaitLimit);

/// Delivers what is queued now, deferred deletions included, and what that queues in turn.
void drainEvents();
