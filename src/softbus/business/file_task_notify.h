#pragma once

#include "softbus/business/listener_table.h"
#include "softbus/protocol/message_records.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <string>

namespace SoftBus::Business {

/// Hands file-task notices to their callbacks on the GUI thread, after the channel's callback has returned. Owned by
/// a shared pointer: a notice that arrives after its end is dropped.
class FileTaskNotify : public QObject, public std::enable_shared_from_this<FileTaskNotify>
{
    Q_OBJECT

public:
    using Callback = std::function<CobLifeState(int code, const Protocol::KFileTaskInfo& task)>;

    void append(const std::string& action, Callback callback);
    /// Every action ever appended, in ascending order.
    std::vector<std::string> actions() const;

    /// The channel's callback for the file-task request of `action`.
    ContentCallback hop(const std::string& action);

public slots:
    /// Hands one reply of the file-task request of `action` to that action's callbacks.
    void nextNotify(int code, const SoftBus::Protocol::Internal::CommunicationContent& content,
                    const std::string& action);

private:
    mutable std::mutex m_mutex;
    ListenerTable<std::string, Callback> taskInfoListeners{m_mutex};
};

} // namespace SoftBus::Business
