#pragma once

/// Puts the calling worker thread into background mode (batch scheduling, idle disk priority) for the guard's
/// lifetime, so that a long task yields to the GUI. A thread that was in background mode already stays in it.
/// Failures are ignored: the task runs on at whatever priority it has.
class KVelkaThreadPriorityGuard
{
public:
    KVelkaThreadPriorityGuard();
    ~KVelkaThreadPriorityGuard();
    KVelkaThreadPriorityGuard(const KVelkaThreadPriorityGuard&) = delete;
    KVelkaThreadPriorityGuard& operator=(const KVelkaThreadPriorityGuard&) = delete;

private:
    bool m_wasInBackground = false;
    int m_policy = 0;
    int m_priority = 0;
    int m_ioPriority = 0;
};

/// Whether the calling thread runs in background mode.
bool isThreadInBackgroundMode();
