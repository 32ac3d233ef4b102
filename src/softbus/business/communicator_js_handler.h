#pragma once

#include "uikit/web_view_js_api_handler.h"

class KxWebViewJSContext;

namespace SoftBus::Business {
class KCommunicatorProxy;
}

namespace SoftBus::Business::JsApiHander {

/// Every operation of the device bus for a page, one page method per operation of `KCommunicatorProxy`, with the
/// records in their page form. Answers {"code", "success", "data"}: the bus's code, Error::kBadArguments for
/// arguments that cannot be read, Error::kNotIssued for a request that was not sent. Subscriptions answer 0 at once
/// and then fire their event for each notice. Nothing in the add-on registers it; a host that wants it registers
/// it with a page object under a name space of its choosing. Lives on the GUI thread.
class KCommunicatorJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    /// Over the process's proxy, or over `proxy`.
    explicit KCommunicatorJSHandler(QObject* parent = nullptr, KxWebViewAsynJSObject* jsObject = nullptr,
                                    KCommunicatorProxy* proxy = nullptr);

public slots:
    void isDeviceOnline(KxWebViewJSContext& context);
    /// "ability": {"action", "version"}.
    void appendDeviceAbility(KxWebViewJSContext& context);
    /// "deviceStatus": a number.
    void getDeviceInfoList(KxWebViewJSContext& context);
    /// "device": {"app_id", "user_id", "device_id"}, as for the next two.
    void getDeviceInfo(KxWebViewJSContext& context);
    void getCurrentDeviceInfo(KxWebViewJSContext& context);
    /// "device", "newName".
    void renameDevice(KxWebViewJSContext& context);
    void deleteDeviceInfo(KxWebViewJSContext& context);
    /// "req": a send request.
    void sendMsg(KxWebViewJSContext& context);
    /// "req": {"cur", "lastCur", "handleStatus", "queue"}.
    void handleMsg(KxWebViewJSContext& context);
    void listenCurrentDeviceOnlineChange(KxWebViewJSContext& context);
    /// "action".
    void listenMsg(KxWebViewJSContext& context);
    /// "action".
    void listenOfflineMsgNotice(KxWebViewJSContext& context);
    void listenDeviceInfoChange(KxWebViewJSContext& context);
    /// "req": {"lastCur", "lastMaxCur", "count", "action"}.
    void queryOfflineMsg(KxWebViewJSContext& context);
    /// "devices": {"devices": [...]}, "timeout".
    void pingNearFieldDevice(KxWebViewJSContext& context);
    /// "action".
    void listenFileTaskInfo(KxWebViewJSContext& context);
    /// "ownerId", "isSender", "deviceInfo".
    void recoverTaskByOwnerId(KxWebViewJSContext& context);
    /// "ownerId", as for the next two.
    void resumeTaskByOwnerId(KxWebViewJSContext& context);
    void pauseTaskByOwnerId(KxWebViewJSContext& context);
    void cancelTaskByOwnerId(KxWebViewJSContext& context);
    /// "info": {"name", "type", "id", "operation"}.
    void discoverServiceSearch(KxWebViewJSContext& context);
    /// "serviceName".
    void listenDiscoverServiceSearch(KxWebViewJSContext& context);
    /// "content": an envelope whose task id is text, empty for a new request. Each reply answers this call again.
    void send(KxWebViewJSContext& context);
    /// "operation": {"type", "ability"}. No answer at once; each notice answers this call.
    void listenMessage(KxWebViewJSContext& context);

private:
    KCommunicatorProxy& m_proxy;
};

} // namespace SoftBus::Business::JsApiHander
