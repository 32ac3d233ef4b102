#include "platform/thread_priority.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The kernel's I/O priority encoding; glibc has no wrapper for it.
constexpr int kIoClassShift = 13;
constexpr int kIoClassIdle = 3;
constexpr int kIoWhoProcess = 1; // with id 0: the calling thread

int ioPriority()
{
    return static_cast<int>(syscall(SYS_ioprio_get, kIoWhoProcess, 0));
}

void setIoPriority(int priority)
{
    syscall(SYS_ioprio_set, kIoWhoProcess, 0, priority);
}

bool isIdleIoPriority(int priority)
{
    return priority >= 0 && (priority >> kIoClassShift) == kIoClassIdle;
}

// With id 0 these act on the calling thread alone.
int schedulingPolicy()
{
    return sched_getscheduler(0);
}

} // namespace

bool isThreadInBackgroundMode()
{
    const int policy = schedulingPolicy();
    return (policy == SCHED_BATCH || policy == SCHED_IDLE) && isIdleIoPriority(ioPriority());
}

KVelkaThreadPriorityGuard::KVelkaThreadPriorityGuard()
    : m_wasInBackground(isThreadInBackgroundMode())
{
    if (m_wasInBackground)
        return;
    m_policy = schedulingPolicy();
    sched_param parameters{};
    sched_getparam(0, &parameters);
    m_priority = parameters.sched_priority;
    m_ioPriority = ioPriority();

    const sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
    setIoPriority(kIoClassIdle << kIoClassShift);
}

KVelkaThreadPriorityGuard::~KVelkaThreadPriorityGuard()
{
    if (m_wasInBackground)
        return;
    if (m_policy >= 0) {
        sched_param parameters{};
        parameters.sched_priority = m_priority;
        sched_setscheduler(0, m_policy, &parameters);
    }
    if (m_ioPriority >= 0)
        setIoPriority(m_ioPriority);
}
