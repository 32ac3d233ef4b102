#include "frame/sync_settings_writer.h"

#include <algorithm>

SyncSettingsWriter::SyncSettingsWriter()
    : m_thread(QThread::create([this] { run(); }))
{
    m_thread->setObjectName(QStringLiteral("sync-settings writer"));
    m_thread->start();
}

SyncSettingsWriter::~SyncSettingsWriter()
{
    stop();
}

void SyncSettingsWriter::submit(const std::shared_ptr<SyncSettingsFile>& file, const SyncSettingsGroup& tree,
                                quint64 revision, Done done)
{
    const QMutexLocker locker(&m_mutex);
    if (m_stopping)
        return;
    Job job{file, tree, revision, std::move(done)};
    const auto waiting =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& other) { return other.file == file; });
    if (waiting != m_jobs.end()) {
        *waiting = std::move(job);
        return;
    }
    m_jobs.push_back(std::move(job));
    m_wake.wakeOne();
}

void SyncSettingsWriter::stop()
{
    {
        const QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_wake.wakeOne();
    }
    m_thread->wait();
}

void SyncSettingsWriter::run()
{
    for (;;) {
        Job job;
        {
            QMutexLocker locker(&m_mutex);
            while (m_jobs.empty() && !m_stopping)
                m_wake.wait(&m_mutex);
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const SyncSettingsWriteOutcome outcome = writeSyncSettingsFile(*job.file, job.tree, job.revision);
        job.done(job.revision, outcome);
    }
}
