/*
 * Forwards a web page's device center calls to the cloud service and brings the replies back to
 * the page. Each call becomes a request with an "operate" argument, and its context waits in
 * m_pending under the request id until onRequestResult() finds it there and publishes the result.
 */
#include "crossterminaljsapipanel/device_center_js_handler.h"

#include "softbus/business/cloud_call.h"
#include "softbus/business/js_result.h"

#include "uikit/web_view_asyn_js_object.h"

namespace KDeviceCenter::External {

namespace {

constexpr auto kMethod = "requestDeviceCenter";
// Handed over as text, so it must match the method's name exactly; the compiler does not notice a
// rename.
constexpr auto kReplySlot = "onRequestResult";
const QString kOperate = QStringLiteral("operate");

} // namespace

KDeviceCenterJSHandler::KDeviceCenterJSHandler(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : KxWebViewJSApiHandler(parent, jsObject)
{
}

KDeviceCenterJSHandler::~KDeviceCenterJSHandler() = default;

void KDeviceCenterJSHandler::support(KxWebViewJSContext& context)
{
    sendRequest({{kOperate, QStringLiteral("support")}}, context);
}

void KDeviceCenterJSHandler::show(KxWebViewJSContext& context)
{
    // A call without a source still goes out, with an empty string in its place.
    const QString source = parseContextArgs(context).value(QStringLiteral("source")).toString();
    sendRequest({{kOperate, QStringLiteral("show")}, {QStringLiteral("source"), source}}, context);
}

void KDeviceCenterJSHandler::hide(KxWebViewJSContext& context)
{
    sendRequest({{kOperate, QStringLiteral("hide")}}, context);
}

void KDeviceCenterJSHandler::close(KxWebViewJSContext& context)
{
    sendRequest({{kOperate, QStringLiteral("close")}}, context);
}

void KDeviceCenterJSHandler::sendRequest(const QMap<QString, QString>& arguments, KxWebViewJSContext& context)
{
    const QString requestId = requestDeviceCenter(arguments);
    // An empty id means there is no reply to wait for, so the call is answered with false at once
    // and nothing is stored.
    if (requestId.isEmpty()) {
        SoftBus::Business::setJsResult(context.result(), false, false);
        return;
    }
    // A later call that got the same id takes the place of the earlier one.
    m_pending.insert(requestId, context);
}

QString KDeviceCenterJSHandler::requestDeviceCenter(const QMap<QString, QString>& arguments)
{
    SoftBus::Business::CloudArguments cloudArguments;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        cloudArguments[it.key().toStdString()] = it.value().toStdString();
    return SoftBus::Business::callCloudService(kMethod, std::move(cloudArguments), this,
                                               QString::fromLatin1(kReplySlot));
}

void KDeviceCenterJSHandler::onRequestResult(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result)
{
    // A reply with an unknown id, such as a second one for the same request, is ignored.
    const auto pending = m_pending.find(requestId);
    if (pending == m_pending.end())
        return;
    // Copied out first, because erase() destroys the stored context. The entry goes even if the
    // page object no longer exists.
    KxWebViewJSContext context = pending.value();
    m_pending.erase(pending);
    KxWebViewAsynJSObject* page = jsObject();
    if (!page)
        return;
    SoftBus::Business::setJsResult(context.result(), result.state == 0, ok);
    page->publishResult(context);
}

} // namespace KDeviceCenter::External
