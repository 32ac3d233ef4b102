#include "bus/soft_bus_core.h"
#include "bus/soft_bus_export.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

using SoftBus::Export::Callback;

namespace {

/// The library's thread: started at the first use while there is an application object, and stopped when that
/// goes. Its core lives and dies on it. Work reaches it through a queue of its own and an event counter that wakes
/// it, so that what passes between the threads is guarded by locks and descriptors that every tool can see.
class KBusThread : public QThread
{
public:
    using Work = std::function<void(KSoftBusCore&)>;

    KBusThread()
        : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }

    /// Hands `work` to the core on the bus thread, starting the thread first when needed; false without an
    /// application object.
    bool post(Work work)
    {
        std::unique_lock lock(m_mutex);
        if (!m_running && !startLocked(lock))
            return false;
        m_queue.push_back(std::move(work));
        wake();
        return true;
    }

    static KBusThread& instance()
    {
        // Never destroyed: a QThread must not be destroyed while it runs, and it may run until the very end.
        static auto* thread = new KBusThread;
        return *thread;
    }

protected:
    void run() override
    {
        KSoftBusCore core;
        QSocketNotifier notifier(m_wake, QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, &core, [this, &core] { drain(core); });
        {
            const std::lock_guard lock(m_mutex);
            m_running = true;
        }
        m_started.notify_all();
        exec();
        const std::lock_guard lock(m_mutex);
        m_running = false;
        m_stopping = false;
        m_queue.clear();
    }

private:
    bool startLocked(std::unique_lock<std::mutex>& lock)
    {
        // A thread that runs without taking work is ending, with the application object that it served.
        if (m_wake < 0 || !QCoreApplication::instance() || isRunning())
            return false;
        start();
        m_started.wait(lock, [this] { return m_running; });
        qAddPostRoutine(stop);
        return true;
    }

    void wake() const
    {
        const quint64 one = 1;
        [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
    }

    void drain(KSoftBusCore& core)
    {
        quint64 count = 0;
        [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
        std::deque<Work> work;
        bool stopping = false;
        {
            const std::lock_guard lock(m_mutex);
            work.swap(m_queue);
            stopping = m_stopping;
        }
        for (const Work& item : work)
            item(core);
        if (stopping)
            exit();
    }

    static void stop()
    {
        KBusThread& thread = instance();
        {
            const std::lock_guard lock(thread.m_mutex);
            thread.m_stopping = true;
        }
        thread.wake();
        thread.wait();
    }

    const int m_wake;
    std::mutex m_mutex;
    std::condition_variable m_started;
    std::deque<Work> m_queue;
    bool m_running = false;
    bool m_stopping = false;
};

} // namespace

void SoftBusSend(const std::string& envelope, Callback callback)
{
    KBusThread::instance().post([envelope, callback = std::move(callback)](KSoftBusCore& core) mutable {
        core.send(envelope, std::move(callback));
    });
}

void SoftBusListenMessage(const std::string& operation, Callback callback)
{
    KBusThread::instance().post([operation, callback = std::move(callback)](KSoftBusCore& core) mutable {
        core.listen(operation, std::move(callback));
    });
}
