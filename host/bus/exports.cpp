#include "bus/soft_bus_core.h"
#include "bus/soft_bus_export.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <mutex>

using SoftBus::Export::Callback;

namespace {

/// The library's thread, from its first use until the application object goes. Its core lives and dies on it.
class KBusThread : public QThread
{
public:
    /// Hands `work` to the core on the bus thread; false once the thread has ended.
    bool post(std::function<void(KSoftBusCore&)> work)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_core)
            return false;
        KSoftBusCore* core = m_core;
        QMetaObject::invokeMethod(
            core, [core, work = std::move(work)] { work(*core); }, Qt::QueuedConnection);
        return true;
    }

    void startAndWait()
    {
        start();
        m_ready.acquire();
    }

protected:
    void run() override
    {
        KSoftBusCore core;
        {
            const QMutexLocker lock(&m_mutex);
            m_core = &core;
        }
        m_ready.release();
        exec();
        const QMutexLocker lock(&m_mutex);
        m_core = nullptr;
    }

private:
    QMutex m_mutex;
    KSoftBusCore* m_core = nullptr;
    QSemaphore m_ready;
};

KBusThread* busThread();

void stopBusThread()
{
    busThread()->quit();
    busThread()->wait();
}

KBusThread* busThread()
{
    static KBusThread* thread = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        thread = new KBusThread;
        thread->setObjectName(QStringLiteral("mirtalhub"));
        if (!QCoreApplication::instance())
            return;
        thread->startAndWait();
        qAddPostRoutine(stopBusThread);
    });
    return thread;
}

} // namespace

void SoftBusSend(const std::string& envelope, Callback callback)
{
    busThread()->post([envelope, callback = std::move(callback)](KSoftBusCore& core) mutable {
        core.send(envelope, std::move(callback));
    });
}

void SoftBusListenMessage(const std::string& operation, Callback callback)
{
    busThread()->post([operation, callback = std::move(callback)](KSoftBusCore& core) mutable {
        core.listen(operation, std::move(callback));
    });
}
