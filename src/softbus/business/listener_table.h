#pragma once

#include "softbus/business/communicator.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace SoftBus::Business {

/// Callbacks by key, for notices that any thread may deliver while another subscribes. A delivery walks a snapshot
/// of the key's callbacks outside the lock, so a callback may subscribe again or take its time, and drops those
/// that answered Finished. Keys stay once used, with an empty list at worst.
template<typename Key, typename Callback>
class ListenerTable
{
public:
    /// `mutex` guards this table, and may guard others of one owner too.
    explicit ListenerTable(std::mutex& mutex)
        : m_mutex(mutex)
    {
    }

    /// True when `key` is new.
    bool append(const Key& key, Callback callback)
    {
        const std::lock_guard lock(m_mutex);
        const bool isNew = !m_entries.contains(key);
        m_entries[key].push_back(std::make_shared<Entry>(std::move(callback)));
        return isNew;
    }

    std::vector<Key> keys() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<Key> keys;
        for (const auto& [key, entries] : m_entries)
            keys.push_back(key);
        return keys;
    }

    /// Calls `call(callback)` for each callback of `key` in subscription order; `call` answers a CobLifeState.
    template<typename Call>
    void deliver(const Key& key, Call&& call)
    {
        bool anyFinished = false;
        for (const std::shared_ptr<Entry>& entry : snapshot(key)) {
            if (entry->finished || call(entry->callback) != CobLifeState::Finished)
                continue;
            entry->finished = true;
            anyFinished = true;
        }
        if (anyFinished)
            dropFinished(key);
    }

private:
    struct Entry
    {
        explicit Entry(Callback callback)
            : callback(std::move(callback))
        {
        }

        const Callback callback;
        /// Set once it answered Finished, so that a delivery on another thread does not call it again.
        std::atomic<bool> finished = false;
    };

    std::vector<std::shared_ptr<Entry>> snapshot(const Key& key)
    {
        const std::lock_guard lock(m_mutex);
        return m_entries[key];
    }

    void dropFinished(const Key& key)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries[key], [](const std::shared_ptr<Entry>& entry) { return entry->finished.load(); });
    }

    std::mutex& m_mutex;
    std::map<Key, std::vector<std::shared_ptr<Entry>>> m_entries;
};

} // namespace SoftBus::Business
