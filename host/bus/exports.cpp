#include "bus/soft_bus_core.h"
#include "bus/soft_bus_export.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

using SoftBus::Export::Callback;

namespace {

/// The library's thread: started at the first use while there is an application object, and stopped when that
/// goes. Its core lives and dies on it.
class KBusThread : public QThread
{
public:
    /// Hands `work` to the core on the bus thread, starting the thread first when needed; false without an
    /// application object.
    bool post(std::function<void(KSoftBusCore&)> work)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_core && !startLocked())
            return false;
        KSoftBusCore* core = m_core;
        QMetaObject::invokeMethod(core, [core, work = std::move(work)] { work(*core); }, Qt::QueuedConnection);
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
        m_core = &core; // the starting thread waits for `m_ready` and holds the lock meanwhile
        m_ready.release();
        exec();
        const QMutexLocker lock(&m_mutex);
        m_core = nullptr;
    }

private:
    bool startLocked()
    {
        // A running thread without a core is ending, with the application object that it served.
        if (!QCoreApplication::instance() || isRunning())
            return false;
        start();
        m_ready.acquire();
        qAddPostRoutine(stop);
        return true;
    }

    static void stop()
    {
        instance().quit();
        instance().wait();
    }

    QMutex m_mutex;
    KSoftBusCore* m_core = nullptr;
    QSemaphore m_ready;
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
