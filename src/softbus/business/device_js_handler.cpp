#include "softbus/business/device_js_handler.h"

#include "softbus/business/device_info_service.h"
#include "softbus/business/js_call_guard.h"
#include "softbus/business/js_result.h"

#include "uikit/web_view_js_context.h"

namespace SoftBus::Business::JsApiHander {

namespace {

constexpr auto kOnlineEvent = "event.softbus.currentDeviceOnlineChange";
constexpr auto kDeviceEvent = "event.softbus.deviceInfoChange";

using Context = std::shared_ptr<const KxWebViewJSContext>;

QVariantList deviceList(const QList<Data::DeviceInfo>& devices)
{
    QVariantList list;
    for (const Data::DeviceInfo& device : devices)
        list.append(Data::deviceInfoToVariantMap(device));
    return list;
}

Data::DeviceIdentify identifyArgument(const KxWebViewJSContext& context)
{
    return Data::deviceIdentifyFromVariantMap(KxWebViewJSApiHandler::parseContextArgs(context, true));
}

/// The answer of a request, published on the handler's thread once the service has it. `data` makes its data.
template<typename... Values, typename MakeData>
std::function<void(bool, const Values&...)> answerLater(KDeviceJSHandler* handler, const KxWebViewJSContext& call,
                                                        MakeData makeData)
{
    return [guard = JsCallGuard(handler), context = std::make_shared<const KxWebViewJSContext>(call),
            makeData](bool success, const Values&... values) {
        guard.deliver([context, makeData, success, values...](KxWebViewJSApiHandler* live) {
            publishAnswer(live, *context, makeData(success, values...), success);
        });
    };
}

/// A request that the service could not send is answered at once, as a failure with `failedData`.
void answerUnsent(KxWebViewJSContext& context, bool sent, const QVariant& failedData)
{
    if (!sent)
        setJsResult(context.result(), failedData, false);
}

} // namespace

KDeviceJSHandler::KDeviceJSHandler(std::shared_ptr<KDeviceInfoService> service, QObject* parent,
                                   KxWebViewAsynJSObject* jsObject)
    : KxWebViewJSApiHandler(parent, jsObject)
    , m_service(std::move(service))
{
}

KDeviceJSHandler::~KDeviceJSHandler() = default;

void KDeviceJSHandler::getDeviceInfoList(KxWebViewJSContext& context)
{
    const auto data = [](bool, const QList<Data::DeviceInfo>& devices) { return deviceList(devices); };
    answerUnsent(context, m_service->getDeviceInfoList(answerLater<QList<Data::DeviceInfo>>(this, context, data)),
                 QVariantList());
}

void KDeviceJSHandler::getDeviceInfo(KxWebViewJSContext& context)
{
    const auto data = [](bool, const Data::DeviceInfo& device) { return Data::deviceInfoToVariantMap(device); };
    answerUnsent(
        context,
        m_service->getDeviceInfo(identifyArgument(context), answerLater<Data::DeviceInfo>(this, context, data)),
        Data::deviceInfoToVariantMap({}));
}

void KDeviceJSHandler::getCurrentDeviceInfo(KxWebViewJSContext& context)
{
    const auto data = [](bool, const Data::DeviceInfo& device) { return Data::deviceInfoToVariantMap(device); };
    Data::DeviceInfo unknown;
    unknown.local = true;
    answerUnsent(context, m_service->getCurrentDeviceInfo(answerLater<Data::DeviceInfo>(this, context, data)),
                 Data::deviceInfoToVariantMap(unknown));
}

void KDeviceJSHandler::renameDevice(KxWebViewJSContext& context)
{
    const Data::DeviceIdentify device = identifyArgument(context);
    const auto data = [](bool, const Data::DeviceIdentify& renamed) {
        return Data::deviceIdentifyToVariantMap(renamed);
    };
    answerUnsent(context, m_service->renameDevice(device, answerLater<Data::DeviceIdentify>(this, context, data)),
                 Data::deviceIdentifyToVariantMap(device));
}

void KDeviceJSHandler::deleteDeviceInfo(KxWebViewJSContext& context)
{
    const auto data = [](bool success) { return success; };
    answerUnsent(context, m_service->deleteDeviceInfo(identifyArgument(context), answerLater<>(this, context, data)),
                 false);
}

void KDeviceJSHandler::listenCurrentDeviceOnlineChange(KxWebViewJSContext& context)
{
    m_service->listenCurrentDeviceOnlineChange([guard = JsCallGuard(this)](bool success, bool online) {
        guard.deliver([success, online](KxWebViewJSApiHandler* live) {
            fireEvent(live, kOnlineEvent, makeJsResult(QVariantMap{{"online", online}}, success));
        });
    });
    setJsResult(context.result(), QVariant(), Error::kSuccess);
}

void KDeviceJSHandler::listenDeviceInfoChange(KxWebViewJSContext& context)
{
    m_service->listenDeviceInfoChange([guard = JsCallGuard(this)](bool success, const Data::DeviceInfo& device) {
        guard.deliver([success, device](KxWebViewJSApiHandler* live) {
            fireEvent(live, kDeviceEvent, makeJsResult(Data::deviceInfoToVariantMap(device), success));
        });
    });
    setJsResult(context.result(), QVariant(), Error::kSuccess);
}

} // namespace SoftBus::Business::JsApiHander
