#include "frame/sync_settings_writer.h"

#include <algorithm>

SyncSettingsWriter::SyncSettingsWriter()
    : m_thread([this] { run(); })
{
}

SyncSettingsWriter::~SyncSettingsWriter()
{
    stop();
}

void SyncSettingsWriter::submit(const std::shared_ptr<SyncSettingsFile>& file, const SyncSettingsGroup& tree,
                                quint64 revision, Done done)
{
    const std::lock_guard locker(m_mutex);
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
    m_wake.notify_one();
}

void SyncSettingsWriter::stop()
{
    {
        const std::lock_guard locker(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SyncSettingsWriter::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock locker(m_mutex);
            m_wake.wait(locker, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const SyncSettingsWriteOutcome outcome = writeSyncSettingsFile(*job.file, job.tree, job.revision);
        job.done(outcome);
    }
}
