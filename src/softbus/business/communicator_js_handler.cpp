#include "softbus/business/communicator_js_handler.h"

#include "softbus/business/communicator_proxy.h"
#include "softbus/business/js_call_guard.h"
#include "softbus/business/js_result.h"
#include "softbus/protocol/page_codec.h"

#include "uikit/web_view_js_context.h"
#include "workarea/log.h"

#include <QJsonDocument>

#include <optional>

namespace SoftBus::Business::JsApiHander {

using namespace Protocol;

namespace {

constexpr auto kOnlineEvent = "event.softbus.currentDeviceOnlineChange";
constexpr auto kMsgEvent = "event.softbus.msg";
constexpr auto kOfflineMsgEvent = "event.softbus.offlineMsgNotice";
constexpr auto kDeviceEvent = "event.softbus.deviceInfoChange";
constexpr auto kFileTaskEvent = "event.softbus.fileTaskInfo";
constexpr auto kDiscoverServiceEvent = "event.softbus.discoverService";

QVariantMap arguments(const KxWebViewJSContext& context)
{
    return KxWebViewJSApiHandler::parseContextArgs(context, true);
}

std::string textArgument(const KxWebViewJSContext& context, const char* key)
{
    return arguments(context).value(key).toString().toStdString();
}

/// The object argument `key` read by `read`; none, and the call answered with Error::kBadArguments, when it does
/// not read.
template<typename Record>
std::optional<Record> readArgument(KxWebViewJSContext& context, const char* key,
                                   bool (*read)(const QJsonObject&, Record&))
{
    const QVariant value = arguments(context).value(key);
    const QJsonObject object =
        value.userType() == QMetaType::QJsonObject ? value.toJsonObject() : QJsonObject::fromVariantMap(value.toMap());
    Record record;
    if (read(object, record))
        return record;
    setJsResult(context.result(), QVariant(), Error::kBadArguments);
    return std::nullopt;
}

/// A request that was not sent is answered at once with its failure.
void answerIfUnsent(KxWebViewJSContext& context, int sent)
{
    if (sent != Error::kSuccess)
        setJsResult(context.result(), QVariant(), sent);
}

void answerNow(KxWebViewJSContext& context, int code)
{
    setJsResult(context.result(), QVariant(), code);
}

/// The reply of a request, published on the call with `data` of the reply.
template<typename Reply, typename Data>
KCommunicatorProxy::ReplyCallback<Reply> answerLater(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& call,
                                                     Data data)
{
    return guardedReply<Reply>(handler, [context = std::make_shared<const KxWebViewJSContext>(call),
                                         data](KxWebViewJSApiHandler* live, int code, const Reply& reply) {
        publishAnswer(live, *context, data(reply), code);
    });
}

/// Each notice of a subscription as the event `name`, with `data` of the notice.
template<typename Notice, typename Data>
KCommunicatorProxy::NoticeCallback<Notice> eventLater(KxWebViewJSApiHandler* handler, const char* name, Data data)
{
    return guardedNotice<Notice>(handler, [name, data](KxWebViewJSApiHandler* live, int code, const Notice& notice) {
        fireEvent(live, name, makeJsResult(data(notice), code));
    });
}

/// Each reply or notice of the bus, published on the call with its task id as text.
ContentCallback envelopesLater(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& call)
{
    return guardedNotice<CommunicationContent>(
        handler, [context = std::make_shared<const KxWebViewJSContext>(call)](KxWebViewJSApiHandler* live, int code,
                                                                              const CommunicationContent& content) {
            JsCommunicationContent page;
            static_cast<CommunicationContent&>(page) = content;
            page.taskIdText = QString::number(content.taskId);
            publishAnswer(live, *context, writeCommunicationContent(page), code);
        });
}

QVariant plain(bool value)
{
    return value;
}

QVariant plainId(unsigned long long id)
{
    return QVariant::fromValue(quint64(id));
}

} // namespace

KCommunicatorJSHandler::KCommunicatorJSHandler(QObject* parent, KxWebViewAsynJSObject* jsObject,
                                               KCommunicatorProxy* proxy)
    : KxWebViewJSApiHandler(parent, jsObject)
    , m_proxy(proxy ? *proxy : *KCommunicatorProxy::instance())
{
}

void KCommunicatorJSHandler::isDeviceOnline(KxWebViewJSContext& context)
{
    answerIfUnsent(context, m_proxy.isDeviceOnline(answerLater<bool>(this, context, plain)));
}

void KCommunicatorJSHandler::appendDeviceAbility(KxWebViewJSContext& context)
{
    if (const auto ability = readArgument<AbilityInfo>(context, "ability", readAbilityInfo))
        answerIfUnsent(context, m_proxy.appendDeviceAbility(*ability, answerLater<DeviceResponse<LastModifiedTime>>(
                                                                          this, context, writeLastModifiedResponse)));
}

void KCommunicatorJSHandler::getDeviceInfoList(KxWebViewJSContext& context)
{
    const int status = arguments(context).value("deviceStatus").toInt();
    answerIfUnsent(context, m_proxy.getDeviceInfoList(status, answerLater<DeviceResponse<DeviceInfoList>>(
                                                                  this, context, writeDeviceListResponse)));
}

void KCommunicatorJSHandler::getDeviceInfo(KxWebViewJSContext& context)
{
    if (const auto device = readArgument<Identify>(context, "device", readIdentify))
        answerIfUnsent(context, m_proxy.getDeviceInfo(*device, answerLater<DeviceResponse<DeviceInfo>>(
                                                                   this, context, writeDeviceResponse)));
}

void KCommunicatorJSHandler::getCurrentDeviceInfo(KxWebViewJSContext& context)
{
    answerIfUnsent(context, m_proxy.getCurrentDeviceInfo(
                                answerLater<DeviceResponse<DeviceInfo>>(this, context, writeDeviceResponse)));
}

void KCommunicatorJSHandler::renameDevice(KxWebViewJSContext& context)
{
    if (const auto device = readArgument<Identify>(context, "device", readIdentify))
        answerIfUnsent(context, m_proxy.renameDevice(*device, textArgument(context, "newName"),
                                                     answerLater<DeviceResponse<LastModifiedTime>>(
                                                         this, context, writeLastModifiedResponse)));
}

void KCommunicatorJSHandler::deleteDeviceInfo(KxWebViewJSContext& context)
{
    if (const auto device = readArgument<Identify>(context, "device", readIdentify))
        answerIfUnsent(context, m_proxy.deleteDeviceInfo(*device, answerLater<DeviceResponse<LastModifiedTime>>(
                                                                      this, context, writeLastModifiedResponse)));
}

void KCommunicatorJSHandler::sendMsg(KxWebViewJSContext& context)
{
    const auto request = readArgument<SendMsgReq>(context, "req", readSendMsgReq);
    if (!request)
        return;
    logInfo(LogTag{L"KCommunicatorJSHandler::sendMsg"}, "%1",
            QString::fromUtf8(
                QJsonDocument(QJsonObject::fromVariantMap(arguments(context))).toJson(QJsonDocument::Compact)));
    answerIfUnsent(context, m_proxy.sendMsg(*request, answerLater<AckMsg>(this, context, writeAckMsg)));
}

void KCommunicatorJSHandler::handleMsg(KxWebViewJSContext& context)
{
    if (const auto request = readArgument<HandleMsgReq>(context, "req", readHandleMsgReq))
        answerIfUnsent(context, m_proxy.handleMsg(*request, answerLater<AckProcess>(this, context, writeAckProcess)));
}

void KCommunicatorJSHandler::listenCurrentDeviceOnlineChange(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.listenCurrentDeviceOnlineChange(eventLater<bool>(this, kOnlineEvent, plain)));
}

void KCommunicatorJSHandler::listenMsg(KxWebViewJSContext& context)
{
    const std::string action = textArgument(context, "action");
    logInfo(LogTag{L"KCommunicatorJSHandler::listenMsg"}, "%1", action);
    answerNow(context, m_proxy.listenMsg(action, eventLater<KMsg>(this, kMsgEvent, writeKMsg)));
}

void KCommunicatorJSHandler::listenOfflineMsgNotice(KxWebViewJSContext& context)
{
    answerNow(context,
              m_proxy.listenOfflineMsgNotice(textArgument(context, "action"),
                                             eventLater<UnreadNumItem>(this, kOfflineMsgEvent, writeUnreadNumItem)));
}

void KCommunicatorJSHandler::listenDeviceInfoChange(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.listenDeviceInfoChange(eventLater<NoticeStatus>(this, kDeviceEvent, writeNoticeStatus)));
}

void KCommunicatorJSHandler::queryOfflineMsg(KxWebViewJSContext& context)
{
    if (const auto request = readArgument<QueryOfflineMsgReq>(context, "req", readQueryOfflineMsgReq))
        answerIfUnsent(context,
                       m_proxy.queryOfflineMsg(*request, answerLater<RecvUnread>(this, context, writeRecvUnread)));
}

void KCommunicatorJSHandler::pingNearFieldDevice(KxWebViewJSContext& context)
{
    const auto devices = readArgument<DeviceInfoList>(context, "devices", readDeviceInfoList);
    if (!devices)
        return;
    const int timeout = arguments(context).value("timeout").toInt();
    answerIfUnsent(context, m_proxy.pingNearFieldDevice(
                                devices->devices, timeout,
                                answerLater<PingNearFieldResult>(this, context, writePingNearFieldResult)));
}

void KCommunicatorJSHandler::listenFileTaskInfo(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.listenFileTaskInfo(textArgument(context, "action"),
                                                  eventLater<KFileTaskInfo>(this, kFileTaskEvent, writeFileTaskInfo)));
}

void KCommunicatorJSHandler::recoverTaskByOwnerId(KxWebViewJSContext& context)
{
    const auto device = readArgument<DeviceInfo>(context, "deviceInfo", readDeviceInfo);
    if (!device)
        return;
    const bool isSender = arguments(context).value("isSender").toBool();
    answerIfUnsent(context, m_proxy.recoverTaskByOwnerId(textArgument(context, "ownerId"), isSender, *device,
                                                         answerLater<bool>(this, context, plain)));
}

void KCommunicatorJSHandler::resumeTaskByOwnerId(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.resumeTaskByOwnerId(textArgument(context, "ownerId")));
}

void KCommunicatorJSHandler::pauseTaskByOwnerId(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.pauseTaskByOwnerId(textArgument(context, "ownerId")));
}

void KCommunicatorJSHandler::cancelTaskByOwnerId(KxWebViewJSContext& context)
{
    answerNow(context, m_proxy.cancelTaskByOwnerId(textArgument(context, "ownerId")));
}

void KCommunicatorJSHandler::discoverServiceSearch(KxWebViewJSContext& context)
{
    if (const auto request = readArgument<DiscoverServiceReq>(context, "info", readDiscoverServiceReq))
        answerIfUnsent(
            context, m_proxy.discoverServiceSearch(*request, answerLater<unsigned long long>(this, context, plainId)));
}

void KCommunicatorJSHandler::listenDiscoverServiceSearch(KxWebViewJSContext& context)
{
    answerNow(context,
              m_proxy.listenDiscoverServiceSearch(
                  textArgument(context, "serviceName"),
                  eventLater<DiscoverServiceInfoResult>(this, kDiscoverServiceEvent, writeDiscoverServiceInfoResult)));
}

void KCommunicatorJSHandler::send(KxWebViewJSContext& context)
{
    auto content = readArgument<JsCommunicationContent>(context, "content", readCommunicationContent);
    if (!content)
        return;
    if (!content->taskIdText.isEmpty())
        content->taskId = content->taskIdText.toLongLong();
    answerIfUnsent(context, m_proxy.send(*content, envelopesLater(this, context)));
}

void KCommunicatorJSHandler::listenMessage(KxWebViewJSContext& context)
{
    if (const auto operation = readArgument<Operation>(context, "operation", readOperation))
        m_proxy.listenMessage(*operation, envelopesLater(this, context));
}

} // namespace SoftBus::Business::JsApiHander
