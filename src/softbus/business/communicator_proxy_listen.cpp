#include "softbus/business/communicator_proxy.h"

#include "softbus/business/file_task_notify.h"
#include "softbus/business/operations.h"
#include "softbus/business/reply_rule.h"
#include "softbus/protocol/wire_codec.h"

#include "workarea/log.h"

namespace SoftBus::Business {

using namespace Protocol;

namespace {

/// One online-change subscriber with the state it last heard. Shared with the queries that each notice starts, so
/// that an answer that comes after the subscriber finished finds it still there.
class OnlineListener
{
public:
    explicit OnlineListener(KCommunicatorProxy::NoticeCallback<bool> callback)
        : m_callback(std::move(callback))
    {
    }

    bool finished() const { return m_finished; }

    void report(int code, bool online)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_finished || online == m_lastOnline)
                return;
            m_lastOnline = online;
        }
        if (m_callback(code, online) == CobLifeState::Finished)
            m_finished = true;
    }

private:
    const KCommunicatorProxy::NoticeCallback<bool> m_callback;
    std::mutex m_mutex;
    bool m_lastOnline = false;
    std::atomic<bool> m_finished = false;
};

} // namespace

int KCommunicatorProxy::listenMessage(const Operation& operation, ContentCallback callback)
{
    if (messageListeners.append(operation, std::move(callback)))
        subscribeChannel(operation);
    return Error::kSuccess;
}

void KCommunicatorProxy::subscribeChannel(const Operation& operation)
{
    communicator->listenMessage(operation, [this, operation](int code, const CommunicationContent& content) {
        messageListeners.deliver(operation, [&](const ContentCallback& callback) { return callback(code, content); });
        return CobLifeState::Continue;
    });
}

int KCommunicatorProxy::listenCurrentDeviceOnlineChange(NoticeCallback<bool> callback)
{
    auto listener = std::make_shared<OnlineListener>(std::move(callback));
    return listenMessage(Operations::kDeviceChange, [this, listener](int, const CommunicationContent&) {
        if (listener->finished())
            return CobLifeState::Finished;
        isDeviceOnline([listener](int code, bool online) { listener->report(code, online); });
        return CobLifeState::Continue;
    });
}

int KCommunicatorProxy::listenDeviceInfoChange(NoticeCallback<NoticeStatus> callback)
{
    return listenMessage(Operations::kDeviceChange,
                         [callback = std::move(callback)](int code, const CommunicationContent& content) {
                             NoticeStatus notice;
                             if (!noticeStatusFromJson(content.body, notice))
                                 return CobLifeState::Continue;
                             return callback(code, notice);
                         });
}

int KCommunicatorProxy::listenMsg(const std::string& action, NoticeCallback<KMsg> callback)
{
    return listenMessage(
        Operations::kMessages, [action, callback = std::move(callback)](int code, const CommunicationContent& content) {
            QList<KMsg> messages;
            if (!msgListFromJson(content.body, messages))
                return CobLifeState::Continue;
            for (KMsg& message : messages) {
                message.channel_source = content.channelType;
                if (message.body.action.toStdString() == action && callback(code, message) == CobLifeState::Finished)
                    return CobLifeState::Finished;
            }
            return CobLifeState::Continue;
        });
}

int KCommunicatorProxy::listenDiscoverServiceSearch(const std::string& serviceName,
                                                    NoticeCallback<DiscoverServiceInfoResult> callback)
{
    discoverServiceListeners.append(serviceName, std::move(callback));
    if (discoverServiceSubscribed.exchange(true))
        return Error::kSuccess;
    return listenMessage(Operations::kDiscoveredService, [this](int code, const CommunicationContent& content) {
        DiscoverServiceInfoResult result;
        if (!discoverServiceInfoResultFromJson(content.body, result))
            return CobLifeState::Continue;
        discoverServiceListeners.deliver(
            result.name.toStdString(),
            [&](const NoticeCallback<DiscoverServiceInfoResult>& listener) { return listener(code, result); });
        return CobLifeState::Continue;
    });
}

int KCommunicatorProxy::listenOfflineMsgNotice(const std::string& action, NoticeCallback<UnreadNumItem> callback)
{
    offlineMsgNoticeListeners.append(action, std::move(callback));
    return requestOfflineMsgNotice(action);
}

int KCommunicatorProxy::requestOfflineMsgNotice(const std::string& action)
{
    return request(Operations::kOfflineMsgNotice, actionToJson(QString::fromStdString(action)),
                   [this, action](int code, const CommunicationContent& content) {
                       offlineMsgNoticeListeners.deliver(action, [&](const NoticeCallback<UnreadNumItem>& listener) {
                           return applyReplyRule<UnreadNumItem>(listener, &unreadNumItemFromJson, code, content);
                       });
                       return CobLifeState::Continue;
                   });
}

int KCommunicatorProxy::listenFileTaskInfo(const std::string& action, NoticeCallback<KFileTaskInfo> callback)
{
    fileTaskNotify->append(action, std::move(callback));
    return requestFileTaskInfo(action);
}

int KCommunicatorProxy::requestFileTaskInfo(const std::string& action)
{
    return request(Operations::kFileTaskInfo, actionToJson(QString::fromStdString(action)),
                   fileTaskNotify->hop(action));
}

void KCommunicatorProxy::reRegisterListen()
{
    logInfo(LogTag{L"KCommunicatorProxy::reRegisterListen"}, "re-register listen");
    for (const std::string& action : offlineMsgNoticeListeners.keys())
        requestOfflineMsgNotice(action);
    for (const std::string& action : fileTaskNotify->actions())
        requestFileTaskInfo(action);

    std::vector<AbilityInfo> abilities;
    {
        const std::lock_guard lock(tablesMutex);
        abilities = deviceAbilities;
    }
    for (const AbilityInfo& ability : abilities)
        request(Operations::kAppendAbility, QString::fromStdString(abilityInfoToJson(ability)),
                [](int, const CommunicationContent&) { return CobLifeState::Finished; });

    for (const Operation& operation : messageListeners.keys())
        subscribeChannel(operation);
}

} // namespace SoftBus::Business
