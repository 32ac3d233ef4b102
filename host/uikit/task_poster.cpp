#include "uikit/task_poster.h"

#include "uikit/logger.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

struct KThreadTaskCanceller::State
{
    /// Tasks read it through a volatile reference; everybody else reads and writes it atomically.
    bool cancelled = false;

    void cancel() { std::atomic_ref(cancelled).store(true, std::memory_order_release); }
    bool isCancelled() { return std::atomic_ref(cancelled).load(std::memory_order_acquire); }
};

KThreadTaskLocation::KThreadTaskLocation(const char* function, const char* file, int line)
    : m_function(function)
    , m_file(file)
    , m_line(line)
{
}

QString KThreadTaskLocation::toString() const
{
    return QStringLiteral("%1 (%2:%3)").arg(QString::fromUtf8(m_function), QString::fromUtf8(m_file)).arg(m_line);
}

KThreadTaskCanceller::KThreadTaskCanceller(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

KThreadTaskCanceller::~KThreadTaskCanceller()
{
    if (m_cancelWhenDestroy)
        cancel();
}

void KThreadTaskCanceller::cancel()
{
    m_state->cancel();
}

bool KThreadTaskCanceller::isCancelled() const
{
    return m_state->isCancelled();
}

void KThreadTaskCanceller::setCancelWhenDestroy()
{
    m_cancelWhenDestroy = true;
}

class KThreadTaskPoster::Worker
{
public:
    struct Job
    {
        Task task;
        std::function<void()> done;
        std::shared_ptr<KThreadTaskCanceller::State> state;
        KThreadTaskLocation location;
    };

    explicit Worker(KThreadTaskPoster* poster)
        : m_poster(poster)
        , m_thread([this] { run(); })
    {
        pthread_setname_np(m_thread.native_handle(), "task poster");
    }

    void post(Job job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    /// Lets the queue run out, then ends the thread.
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finishing = true;
            if (m_running || !m_jobs.empty()) {
                const QString text = QStringLiteral("%1 waits for %2 tasks, the first posted at %3")
                                         .arg(Q_FUNC_INFO)
                                         .arg(m_jobs.size() + (m_running ? 1 : 0))
                                         .arg(m_running ? m_running->toString() : m_jobs.front().location.toString());
                KxLoggerLite::writeInfo(L"KThreadTaskPoster", text.toStdWString());
            }
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_finishing || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            if (job.state->isCancelled())
                continue;
            m_running = &job.location;
            const bool finishing = m_finishing;
            lock.unlock();
            job.task(job.state->cancelled);
            if (job.done && !finishing)
                deliver(std::move(job));
            lock.lock();
            m_running = nullptr;
        }
    }

    void deliver(Job job)
    {
        QMetaObject::invokeMethod(
            m_poster,
            [done = std::move(job.done), state = std::move(job.state)] {
                if (!state->isCancelled())
                    done();
            },
            Qt::QueuedConnection);
    }

    KThreadTaskPoster* m_poster;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    const KThreadTaskLocation* m_running = nullptr;
    bool m_finishing = false;
    std::thread m_thread;
};

KThreadTaskPoster::KThreadTaskPoster(QObject* parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>(this))
{
}

KThreadTaskPoster::~KThreadTaskPoster()
{
    m_worker->finish();
}

std::shared_ptr<KThreadTaskCanceller> KThreadTaskPoster::postTask(Task task, const KThreadTaskLocation& location,
                                                                  std::function<void()> done)
{
    auto state = std::make_shared<KThreadTaskCanceller::State>();
    m_worker->post({std::move(task), std::move(done), state, location});
    return std::make_shared<KThreadTaskCanceller>(std::move(state));
}
