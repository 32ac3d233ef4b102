#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

/// Where a task was posted, for the poster's diagnostics.
class KThreadTaskLocation
{
public:
    KThreadTaskLocation(const char* function, const char* file, int line);
    QString toString() const;

private:
    const char* m_function;
    const char* m_file;
    int m_line;
};

#define KTHREAD_TASK_LOCATION KThreadTaskLocation(Q_FUNC_INFO, __FILE__, __LINE__)

/// Cancels one posted task. The task keeps running until it looks at its flag; a task cancelled before it starts
/// does not run, and its callback is dropped either way. Any thread may use it.
class KThreadTaskCanceller
{
public:
    ~KThreadTaskCanceller();
    void cancel();
    bool isCancelled() const;
    /// Cancels the task when this canceller goes; by default a dropped canceller leaves the task alone.
    void setCancelWhenDestroy();

    struct State;
    explicit KThreadTaskCanceller(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> m_state;
    bool m_cancelWhenDestroy = false;
};

/// Runs tasks one after another on a worker thread of its own. Deleting the poster runs what is still queued (each
/// task still sees its own flag), then joins the worker; callbacks are not delivered after that.
class KThreadTaskPoster : public QObject
{
    Q_OBJECT

public:
    using Task = std::function<void(const volatile bool& cancelled)>;

    explicit KThreadTaskPoster(QObject* parent = nullptr);
    ~KThreadTaskPoster() override;

    /// Queues `task`. `done`, when given, runs afterwards on the poster's thread unless the task was cancelled.
    std::shared_ptr<KThreadTaskCanceller> postTask(Task task, const KThreadTaskLocation& location,
                                                   std::function<void()> done = {});

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};
