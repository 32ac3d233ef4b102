#include "softbus/business/communicator_proxy.h"

#include "softbus/business/communicator_ipc.h"
#include "softbus/business/file_task_notify.h"
#include "softbus/business/operations.h"
#include "softbus/business/reply_rule.h"
#include "softbus/protocol/wire_codec.h"

#include "workarea/log.h"

namespace SoftBus::Business {

using namespace Protocol;

namespace {

constexpr LogTag kChannelLog{L"mirtaldesk"};

/// Hands the first reply to `callback` by the reply rule, and ends the request.
template<typename Reply>
ContentCallback replyAdapter(KCommunicatorProxy::ReplyCallback<Reply> callback, BodyReader<Reply> read)
{
    return [callback = std::move(callback), read](int code, const CommunicationContent& content) {
        applyReplyRule<Reply>(callback, read, code, content);
        return CobLifeState::Finished;
    };
}

ContentCallback ignoredReply()
{
    return [](int, const CommunicationContent&) { return CobLifeState::Finished; };
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

KCommunicatorProxy* KCommunicatorProxy::instance()
{
    // Never destroyed: on the direct channel the bus may call back on its own thread until the process is gone.
    static KCommunicatorProxy* const proxy = new KCommunicatorProxy;
    return proxy;
}

KCommunicatorProxy::KCommunicatorProxy()
    : KCommunicatorProxy(nullptr)
{
    communicator = createCommunicator(this);
}

KCommunicatorProxy::KCommunicatorProxy(std::unique_ptr<IKCommunicator> communicator)
    : communicator(std::move(communicator))
    , fileTaskNotify(std::make_shared<FileTaskNotify>())
{
}

KCommunicatorProxy::~KCommunicatorProxy() = default;

std::unique_ptr<IKCommunicator> KCommunicatorProxy::createCommunicator(KCommunicatorProxy* proxy)
{
    if (softBusCoreLoaded()) {
        logInfo(kChannelLog, "create Business::KCommunicator");
        return std::make_unique<KCommunicator>();
    }
    logInfo(kChannelLog, "create Business::KCommunicatorIpc");
    return std::make_unique<KCommunicatorIpc>([proxy] { proxy->reRegisterListen(); });
}

int KCommunicatorProxy::request(const Operation& operation, const QString& body, ContentCallback adapter)
{
    CommunicationContent content;
    content.operation = operation;
    content.body = body;
    return communicator->send(content, std::move(adapter));
}

int KCommunicatorProxy::getDeviceInfoList(int status, ReplyCallback<DeviceResponse<DeviceInfoList>> callback)
{
    return request(Operations::kDeviceList, deviceListFilterToJson({status, 0, {}}),
                   replyAdapter(std::move(callback), &deviceListResponseFromJson));
}

int KCommunicatorProxy::getDeviceInfo(const Identify& device, ReplyCallback<DeviceResponse<DeviceInfo>> callback)
{
    return request(Operations::kDeviceInfo, text(identifyToJson(device)),
                   replyAdapter(std::move(callback), &deviceResponseFromJson));
}

int KCommunicatorProxy::deleteDeviceInfo(const Identify& device,
                                         ReplyCallback<DeviceResponse<LastModifiedTime>> callback)
{
    return request(Operations::kDeleteDevice, text(identifyToJson(device)),
                   replyAdapter(std::move(callback), &lastModifiedResponseFromJson));
}

int KCommunicatorProxy::appendDeviceAbility(const AbilityInfo& ability,
                                            ReplyCallback<DeviceResponse<LastModifiedTime>> callback)
{
    {
        const std::lock_guard lock(tablesMutex);
        deviceAbilities.push_back(ability);
    }
    return request(Operations::kAppendAbility, text(abilityInfoToJson(ability)),
                   replyAdapter(std::move(callback), &lastModifiedResponseFromJson));
}

int KCommunicatorProxy::renameDevice(const Identify& device, const std::string& name,
                                     ReplyCallback<DeviceResponse<LastModifiedTime>> callback)
{
    return request(Operations::kRenameDevice, text(renameDeviceReqToJson({device, text(name)})),
                   replyAdapter(std::move(callback), &lastModifiedResponseFromJson));
}

int KCommunicatorProxy::getCurrentDeviceInfo(ReplyCallback<DeviceResponse<DeviceInfo>> callback)
{
    return request(Operations::kCurrentDevice, {}, replyAdapter(std::move(callback), &deviceResponseFromJson));
}

int KCommunicatorProxy::isDeviceOnline(ReplyCallback<bool> callback)
{
    return request(Operations::kDeviceOnline, {}, replyAdapter(std::move(callback), &onlineFromJson));
}

int KCommunicatorProxy::sendMsg(const SendMsgReq& request, ReplyCallback<AckMsg> callback)
{
    return this->request(Operations::kSendMsg, text(sendMsgReqToJson(request)),
                         replyAdapter(std::move(callback), &ackMsgFromJson));
}

int KCommunicatorProxy::handleMsg(const HandleMsgReq& request, ReplyCallback<AckProcess> callback)
{
    return this->request(Operations::kHandleMsg, text(handleMsgReqToJson(request)),
                         replyAdapter(std::move(callback), &ackProcessFromJson));
}

int KCommunicatorProxy::queryOfflineMsg(const QueryOfflineMsgReq& request, ReplyCallback<RecvUnread> callback)
{
    return this->request(Operations::kQueryOfflineMsg, text(queryOfflineMsgReqToJson(request)),
                         replyAdapter(std::move(callback), &recvUnreadFromJson));
}

int KCommunicatorProxy::pingNearFieldDevice(QList<DeviceInfo> devices, int timeout,
                                            ReplyCallback<PingNearFieldResult> callback)
{
    return request(Operations::kPingNearField, pingNearFieldReqToJson({std::move(devices), timeout}),
                   replyAdapter(std::move(callback), &pingNearFieldResultFromJson));
}

int KCommunicatorProxy::recoverTaskByOwnerId(const std::string& ownerId, bool isSender, const DeviceInfo& device,
                                             ReplyCallback<bool> callback)
{
    const RecoverTaskReq recover{text(ownerId), isSender, device.identify_info.device_id, device.net_info.ip,
                                 device.net_info.ports};
    return request(Operations::kRecoverTask, text(recoverTaskReqToJson(recover)),
                   [callback = std::move(callback)](int code, const CommunicationContent& content) {
                       bool success = false;
                       if (successFromJson(content.body, success))
                           callback(code, success);
                       else
                           callback(Error::kUnreadable, false);
                       return CobLifeState::Finished;
                   });
}

int KCommunicatorProxy::resumeTaskByOwnerId(const std::string& ownerId)
{
    return request(Operations::kResumeTask, ownerIdToJson(text(ownerId)), ignoredReply());
}

int KCommunicatorProxy::pauseTaskByOwnerId(const std::string& ownerId)
{
    return request(Operations::kPauseTask, ownerIdToJson(text(ownerId)), ignoredReply());
}

int KCommunicatorProxy::cancelTaskByOwnerId(const std::string& ownerId)
{
    return request(Operations::kCancelTask, ownerIdToJson(text(ownerId)), ignoredReply());
}

int KCommunicatorProxy::discoverServiceSearch(const DiscoverServiceReq& request,
                                              ReplyCallback<unsigned long long> callback)
{
    Operation operation = Operations::kDiscoverServiceOther;
    QString body;
    if (request.operation >= 0 && request.operation < int(std::size(Operations::kDiscoverService)))
        operation = Operations::kDiscoverService[request.operation];
    if (request.operation == 0)
        body = text(discoverServiceReqToJson(request));
    else if (request.operation == 1)
        body = discoverIdToJson(request.id);

    return this->request(operation, body,
                         [callback = std::move(callback)](int code, const CommunicationContent& content) {
                             quint64 discoverId = 0;
                             if (!discoverIdFromJson(content.body, discoverId))
                                 discoverId = 0;
                             if (discoverId != 0)
                                 callback(code, discoverId);
                             else
                                 callback(Error::kUnreadable, 0);
                             return CobLifeState::Finished;
                         });
}

int KCommunicatorProxy::send(const CommunicationContent& content, ContentCallback callback)
{
    return communicator->send(content, std::move(callback));
}

} // namespace SoftBus::Business
