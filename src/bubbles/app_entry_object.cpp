/*
 * Leads a trigger through the cloud service's preconditions, using the application's proxy, before
 * asking for the transfer dialog.
 */
#include "bubbles/app_entry_object.h"

#include "softbus/business/cloud_call.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "workarea/log.h"

namespace {

constexpr auto kFunction = "KAppEntryObject::trigger";

} // namespace

void KAppEntryObject::trigger(const KAppObj& /*app*/, const KAppContext& /*context*/)
{
    const KCoreApplication* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy) {
        logInfo("%1 : velkaApp or velkaApp->cloudSvrProxy() is nullptr", kFunction);
        return;
    }
    // Starting the process does not end the trigger; the sign-in check follows at once.
    if (!proxy->checkLumoRunning()) {
        logInfo("%1 : Lumo not running", kFunction);
        proxy->startLumoProcess({}, false);
    }
    // After asking for a sign-in the trigger ends, so the dialog takes another trigger.
    if (!proxy->isLogined()) {
        logInfo("%1 : not login", kFunction);
        proxy->login(0, {}, {});
        return;
    }
    SoftBus::Business::callCloudService("showTransferHelperDlg", {{"src", "crossterminalpanel"}}, nullptr, {});
}
