/*
 * Polls a condition between short sleeps and turns of the event loop, so the same wait serves
 * child processes, threads and queued events, with or without an application.
 */
#include "support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kPollInterval = 2ms;
constexpr int kLongestEventChain = 8;

void turnEventLoop()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions queued, so they are sent separately.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    // The condition comes before the deadline, so it is tried at least once even with a limit of
    // zero.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(kPollInterval);
        turnEventLoop();
    }
    return true;
}

void drainEvents()
{
    for (int turn = 0; turn < kLongestEventChain; ++turn)
        turnEventLoop();
}
