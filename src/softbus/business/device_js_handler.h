#pragma once

#include "uikit/web_view_js_api_handler.h"

#include <memory>

class KxWebViewJSContext;

namespace SoftBus::Business {
class KDeviceInfoService;
}

namespace SoftBus::Business::JsApiHander {

/// A small device API for a page: the user's devices marked local or not, renaming and removing one, and events on
/// changes of this device's online state and of any device. Nothing in the add-on registers it; a host that wants
/// it registers it with a page object under a name space of its choosing. Answers {"success", "data"}.
class KDeviceJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    KDeviceJSHandler(std::shared_ptr<KDeviceInfoService> service, QObject* parent = nullptr,
                     KxWebViewAsynJSObject* jsObject = nullptr);
    ~KDeviceJSHandler() override;

public slots:
    void getDeviceInfoList(KxWebViewJSContext& context);
    /// "app_id", "user_id", "device_id".
    void getDeviceInfo(KxWebViewJSContext& context);
    void getCurrentDeviceInfo(KxWebViewJSContext& context);
    /// "app_id", "user_id", "device_id"; "device_name" is the new name.
    void renameDevice(KxWebViewJSContext& context);
    /// Event "event.softbus.currentDeviceOnlineChange" with {"online"}.
    void listenCurrentDeviceOnlineChange(KxWebViewJSContext& context);
    /// Event "event.softbus.deviceInfoChange" with the device.
    void listenDeviceInfoChange(KxWebViewJSContext& context);
    void deleteDeviceInfo(KxWebViewJSContext& context);

private:
    const std::shared_ptr<KDeviceInfoService> m_service;
};

} // namespace SoftBus::Business::JsApiHander
