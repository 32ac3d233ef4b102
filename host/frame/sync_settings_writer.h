#pragma once

#include "frame/sync_settings_file.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// The thread that writes the record files, so that the GUI thread never waits for the disk. A record has at most one
/// write waiting: a newer version takes the place of one that has not started.
class SyncSettingsWriter
{
public:
    /// Called on the writer thread when the write ended.
    using Done = std::function<void(const SyncSettingsWriteOutcome&)>;

    SyncSettingsWriter();
    ~SyncSettingsWriter();

    void submit(const std::shared_ptr<SyncSettingsFile>& file, const SyncSettingsGroup& tree, quint64 revision,
                Done done);
    /// Finishes the write under way, drops those waiting and ends the thread. The caller writes what they held.
    void stop();

private:
    struct Job
    {
        std::shared_ptr<SyncSettingsFile> file;
        SyncSettingsGroup tree;
        quint64 revision = 0;
        Done done;
    };

    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
