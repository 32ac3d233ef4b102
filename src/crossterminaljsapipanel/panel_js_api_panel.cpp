// The methods that need the panel window or its manager: the panel's height and switches, the popup's source, and
// the window of the panel's anchor.
#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

#include "frame/application.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_js_context.h"

using namespace KCrossTerminalJsAnswer;

namespace {

KVelkaCrossTerminalPanel* asPanel(QWidget* widget)
{
    return qobject_cast<KVelkaCrossTerminalPanel*>(widget);
}

} // namespace

KVelkaMainWindow* KVelkaCrossTerminalJsApi::panelMainWindow() const
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application)
        return nullptr;
    KVelkaCrossTerminalPanel* owner = asPanel(panel());
    return application->findRelativeVelkaMainWindow(owner ? owner->getTargetWidget() : nullptr);
}

void KVelkaCrossTerminalJsApi::modifyPanelHeight(KxWebViewJSContext& context)
{
    KVelkaCrossTerminalPanel* owner = asPanel(panel());
    if (!owner) {
        logError("%1 : failed! panel is nullptr", KVELKA_DECORATED_NAME);
        context.result()["result"] = false;
        return;
    }
    owner->updateSize(args(context).value(QStringLiteral("height")).toInt());
}

void KVelkaCrossTerminalJsApi::getRemoteAddMobileDeviceEmergencySwitch(KxWebViewJSContext& context)
{
    KVelkaCrossTerminalPanel* owner = asPanel(panel());
    if (!owner) {
        logError("%1 : failed! panel is nullptr", KVELKA_DECORATED_NAME);
        context.result()["result"] = false;
        return;
    }
    context.result()["result"] = true;
    context.result()["switch"] = owner->getRemoteAddMobileDeviceEmergencySwitch();
    logInfo("%1", KVELKA_DECORATED_NAME);
}

void KVelkaCrossTerminalJsApi::isFileLabelSyncAvailable(KxWebViewJSContext& context)
{
    setAvailable(context, KVelkaCrossTerminalPanelMgr::instance() && KVelkaCrossTerminalPanelMgr::isEntranceVisible());
}

void KVelkaCrossTerminalJsApi::getCrossTerminalSource(KxWebViewJSContext& context)
{
    KVelkaCrossTerminalPanelMgr* manager = KVelkaCrossTerminalPanelMgr::instance();
    if (!manager) {
        logInfo("%1 : instance is Empty", KVELKA_DECORATED_NAME);
        return;
    }
    context.result()["data"] = JsonHelper::convertQJsonToJsonCpp(QJsonObject::fromVariantMap(manager->getExtra()));
    context.result()["source"] = manager->getSource().toStdString();
    context.result()["callstatus"] = "ok";
}
