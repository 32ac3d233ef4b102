// The methods that need the panel window or its manager: the panel's height and switches, the popup's source, and
// the window of the panel's anchor. Until the panel window is built, they answer as without a panel.
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

#include "uikit/web_view_js_context.h"

using namespace KCrossTerminalJsAnswer;

KVelkaMainWindow* KVelkaCrossTerminalJsApi::panelMainWindow() const
{
    return nullptr;
}

void KVelkaCrossTerminalJsApi::modifyPanelHeight(KxWebViewJSContext& context)
{
    logError("%1 : failed! panel is nullptr", KVELKA_DECORATED_NAME);
    context.result()["result"] = false;
}

void KVelkaCrossTerminalJsApi::getRemoteAddMobileDeviceEmergencySwitch(KxWebViewJSContext& context)
{
    logError("%1 : failed! panel is nullptr", KVELKA_DECORATED_NAME);
    context.result()["result"] = false;
}

void KVelkaCrossTerminalJsApi::isFileLabelSyncAvailable(KxWebViewJSContext& context)
{
    setAvailable(context, false);
}

void KVelkaCrossTerminalJsApi::getCrossTerminalSource(KxWebViewJSContext& /*context*/)
{
    logInfo("%1 : instance is Empty", KVELKA_DECORATED_NAME);
}

void KVelkaCrossTerminalJsApi::openUrlInQor(KxWebViewJSContext& context)
{
    const QString url = args(context).value(QStringLiteral("url")).toString();
    logInfo("%1 : url: %2", KVELKA_DECORATED_NAME, url);
    logInfo("%1 : Fail! no launcher", KVELKA_DECORATED_NAME);
    setSuccess(context, false);
}
