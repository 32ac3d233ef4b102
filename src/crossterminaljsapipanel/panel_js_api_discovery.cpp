// The methods with which the panel's page follows and switches the discovery service, through which other devices
// find this one on the local network.
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "manager/plugin_settings.h"
#include "softbus/business/communicator_proxy.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include "runtime/settings.h"
#include "uikit/content_dialog.h"
#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_js_context.h"

using namespace KCrossTerminalJsAnswer;

namespace {

constexpr auto kDiscoveryService = "qor_softbus_service_discovery";
constexpr auto kFirstEnableKey = "firstEnableDiscoverService";
constexpr int kSwitchOn = 2;
constexpr int kSwitchOff = 3;

bool storedDiscoverySwitch()
{
    plx::KQORCloudSettings settings;
    settings.beginGroup(QStringLiteral("usercenter"));
    settings.beginGroup(QStringLiteral("devices"));
    return settings.value(QStringLiteral("softbus_enable_discover_service"), false).toBool();
}

} // namespace

void KVelkaCrossTerminalJsApi::getDiscoverServiceSwitch(KxWebViewJSContext& context)
{
    context.result()["switch"] = storedDiscoverySwitch();
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::enableDiscoverService(KxWebViewJSContext& context)
{
    enableDiscoverService(args(context).value(QStringLiteral("switch")).toBool());
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::enableDiscoverService(bool on)
{
    SoftBus::Protocol::DiscoverServiceReq request;
    request.name = QString::fromLatin1(kDiscoveryService);
    request.type = 0;
    request.operation = on ? kSwitchOn : kSwitchOff;
    request.id = 0;
    const QPointer<KVelkaCrossTerminalJsApi> guard(this);
    SoftBus::Business::KCommunicatorProxy::instance()->discoverServiceSearch(
        request, [guard](int /*code*/, unsigned long long searchId) {
            postToGuiThread(guard, [searchId] {
                logInfo("%1:searchID:%2", QStringLiteral("KVelkaCrossTerminalJsApi::enableDiscoverService::callback"),
                        searchId);
            });
        });
}

void KVelkaCrossTerminalJsApi::isFirstEnableDiscoverService(KxWebViewJSContext& context)
{
    context.result()["switch"] = KVelkaWorkAreaSettings().value(kFirstEnableKey, true).toBool();
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::showFirstEnableDiscoverServiceDlg(KxWebViewJSContext& context)
{
    // Offered once, whatever the user answers.
    KVelkaWorkAreaSettings().setValue(kFirstEnableKey, false);
    auto* dialog = new KLiteContentDlg(m_panel, KLiteContentDlg::NoIcon);
    connect(dialog, &QDialog::finished, this, &KVelkaCrossTerminalJsApi::onLiteContentDlgFinish);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(tr("device transfer"));
    dialog->setContent(tr("After it is turned on, other devices discover the machine through the local area network, "
                          "and transfer files to the machine at high speed without traffic.")
                       + QStringLiteral("\r\n")
                       + tr("You can experience this feature by selecting Transfer between devices when sharing "
                            "documents."));
    dialog->setButtonText(KLiteContentDlg::ConfirmButton, tr("ok"));
    dialog->setButtonText(KLiteContentDlg::CancelButton, tr("cancel"));
    dialog->setModal(true);
    dialog->show();
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::onLiteContentDlgFinish(int result)
{
    KxJSApiEventHandler* events = m_wrapper ? m_wrapper->eventHandler() : nullptr;
    if (!events)
        return;
    const bool on = result == QDialog::Accepted;
    enableDiscoverService(on);
    events->broadcastEvent(QStringLiteral("crossterminal.event.discoverServiceStatus"),
                           JsonHelper::convertQJsonToString(QJsonObject{{QStringLiteral("switch"), on}}));
}
