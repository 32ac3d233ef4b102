#pragma once

#include "softbus/business/listener_table.h"
#include "softbus/protocol/message_records.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace SoftBus::Business {

class FileTaskNotify;

/// The add-on's one way to the device bus. Each request becomes an envelope with its operation and the request
/// record as body, and its reply reaches the caller's callback as a typed record: with a non-zero code, or
/// Error::kUnreadable for a body that cannot be read, the record is a default one. Callbacks run on the thread that
/// delivers the reply (on the direct channel a thread of the bus), so a caller that touches widgets hops to the GUI
/// thread itself. Requests return the channel's answer: 0, or Error::kNotIssued and no callback follows.
class KCommunicatorProxy
{
public:
    template<typename Reply>
    using ReplyCallback = std::function<void(int code, const Reply& reply)>;
    template<typename Notice>
    using NoticeCallback = std::function<CobLifeState(int code, const Notice& notice)>;

    /// The process's proxy over the channel that `softBusCoreLoaded` chooses, made on first use.
    static KCommunicatorProxy* instance();

    /// A proxy over a channel of the caller's.
    explicit KCommunicatorProxy(std::unique_ptr<IKCommunicator> communicator);
    ~KCommunicatorProxy();

    // Requests

    int getDeviceInfoList(int status, ReplyCallback<Protocol::DeviceResponse<Protocol::DeviceInfoList>> callback);
    int getDeviceInfo(const Protocol::Identify& device,
                      ReplyCallback<Protocol::DeviceResponse<Protocol::DeviceInfo>> callback);
    int deleteDeviceInfo(const Protocol::Identify& device,
                         ReplyCallback<Protocol::DeviceResponse<Protocol::LastModifiedTime>> callback);
    /// Kept, duplicates too, and appended again after a reconnection.
    int appendDeviceAbility(const Protocol::AbilityInfo& ability,
                            ReplyCallback<Protocol::DeviceResponse<Protocol::LastModifiedTime>> callback);
    /// `name` is UTF-8.
    int renameDevice(const Protocol::Identify& device, const std::string& name,
                     ReplyCallback<Protocol::DeviceResponse<Protocol::LastModifiedTime>> callback);
    int getCurrentDeviceInfo(ReplyCallback<Protocol::DeviceResponse<Protocol::DeviceInfo>> callback);
    int isDeviceOnline(ReplyCallback<bool> callback);
    int sendMsg(const Protocol::SendMsgReq& request, ReplyCallback<Protocol::AckMsg> callback);
    int handleMsg(const Protocol::HandleMsgReq& request, ReplyCallback<Protocol::AckProcess> callback);
    int queryOfflineMsg(const Protocol::QueryOfflineMsgReq& request, ReplyCallback<Protocol::RecvUnread> callback);
    int pingNearFieldDevice(QList<Protocol::DeviceInfo> devices, int timeout,
                            ReplyCallback<Protocol::PingNearFieldResult> callback);
    /// The body is read whatever the code: a readable one gives (code, success), any other (Error::kUnreadable,
    /// false).
    int recoverTaskByOwnerId(const std::string& ownerId, bool isSender, const Protocol::DeviceInfo& device,
                             ReplyCallback<bool> callback);
    /// These three pass no reply on.
    int resumeTaskByOwnerId(const std::string& ownerId);
    int pauseTaskByOwnerId(const std::string& ownerId);
    int cancelTaskByOwnerId(const std::string& ownerId);
    /// The request's mode chooses the operation and body. The body is read whatever the code: a non-zero id gives
    /// (code, id), no id (Error::kUnreadable, 0).
    int discoverServiceSearch(const Protocol::DiscoverServiceReq& request, ReplyCallback<unsigned long long> callback);
    /// The caller's own envelope and callback, as they are.
    int send(const CommunicationContent& content, ContentCallback callback);

    // Subscriptions. They last until their callback answers Finished; the channel side is made again by
    // reRegisterListen.

    /// Every notice of `operation`, as it came. The channel is subscribed once per operation. Answers 0.
    int listenMessage(const Operation& operation, ContentCallback callback);
    /// Changes of this device's online state, each change once per callback; the first report only when online.
    /// Every device-change notice asks the bus again. Answers 0.
    int listenCurrentDeviceOnlineChange(NoticeCallback<bool> callback);
    /// Every readable device-change notice. Answers 0.
    int listenDeviceInfoChange(NoticeCallback<Protocol::NoticeStatus> callback);
    /// Each message whose body's action is `action`, with the channel that carried it. Answers 0.
    int listenMsg(const std::string& action, NoticeCallback<Protocol::KMsg> callback);
    /// Each discovered service named `serviceName`, once per notice. Answers 0.
    int listenDiscoverServiceSearch(const std::string& serviceName,
                                    NoticeCallback<Protocol::DiscoverServiceInfoResult> callback);
    /// Offline-message counts of `action`. Asks the bus on every call and answers that request's result.
    int listenOfflineMsgNotice(const std::string& action, NoticeCallback<Protocol::UnreadNumItem> callback);
    /// File-task states of `action`, on the GUI thread. Asks the bus on every call and answers that request's result.
    int listenFileTaskInfo(const std::string& action, NoticeCallback<Protocol::KFileTaskInfo> callback);

    /// Subscribes the channel again to everything ever subscribed, and appends the abilities again, after the
    /// channel lost its callbacks.
    void reRegisterListen();

private:
    KCommunicatorProxy();

    static std::unique_ptr<IKCommunicator> createCommunicator(KCommunicatorProxy* proxy);

    int request(const Operation& operation, const QString& body, ContentCallback adapter);
    void subscribeChannel(const Operation& operation);
    int requestOfflineMsgNotice(const std::string& action);
    int requestFileTaskInfo(const std::string& action);

    std::unique_ptr<IKCommunicator> communicator;
    /// Guards the tables and `deviceAbilities`: the direct channel delivers on its own thread. Never held while a
    /// callback or the channel runs.
    mutable std::mutex tablesMutex;
    ListenerTable<std::string, NoticeCallback<Protocol::UnreadNumItem>> offlineMsgNoticeListeners{tablesMutex};
    ListenerTable<std::string, NoticeCallback<Protocol::DiscoverServiceInfoResult>> discoverServiceListeners{
        tablesMutex};
    std::atomic<bool> discoverServiceSubscribed = false;
    std::vector<Protocol::AbilityInfo> deviceAbilities;
    ListenerTable<Operation, ContentCallback> messageListeners{tablesMutex};
    std::shared_ptr<FileTaskNotify> fileTaskNotify;
};

} // namespace SoftBus::Business
