#include "softbus/business/file_task_notify.h"

#include "softbus/business/reply_rule.h"
#include "softbus/protocol/wire_codec.h"

#include "workarea/gui_thread.h"

namespace SoftBus::Business {

void FileTaskNotify::append(const std::string& action, Callback callback)
{
    taskInfoListeners.append(action, std::move(callback));
}

std::vector<std::string> FileTaskNotify::actions() const
{
    return taskInfoListeners.keys();
}

// The bus may deliver on a thread without an event loop, where a timer would never fire.
ContentCallback FileTaskNotify::hop(const std::string& action)
{
    return [weak = weak_from_this(), action](int code, const CommunicationContent& content) {
        postToGuiThread([weak, code, content, action] {
            if (const std::shared_ptr<FileTaskNotify> notify = weak.lock())
                notify->nextNotify(code, content, action);
        });
        return CobLifeState::Continue;
    };
}

void FileTaskNotify::nextNotify(int code, const CommunicationContent& content, const std::string& action)
{
    taskInfoListeners.deliver(action, [&](const Callback& callback) {
        return applyReplyRule<Protocol::KFileTaskInfo>(callback, &Protocol::fileTaskInfoFromJson, code, content);
    });
}

} // namespace SoftBus::Business
