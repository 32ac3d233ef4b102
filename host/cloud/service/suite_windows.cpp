/*
 * Registers four window names as service calls that share one handler: it returns success straight
 * away and leaves the window request to a deferred step.
 */
#include "cloud/service/suite_windows.h"

#include "cloud/service/client_session.h"
#include "cloud/service/cloud_service.h"
#include "cloud/service/lumo_calls.h"

#include <QPointer>

void addSuiteWindows(KCloudService& service)
{
    for (const char* name :
         {"showAddMobileDeviceDlg", "showSendMyDevicePanel", "showLumoBubble", "showTransferHelperDlg"}) {
        service.addMethod(name, [&service, name](KClientSession& caller, const KLumoArguments&) {
            // The caller may be gone when this runs; the guarded pointer is then null and nothing
            // is sent.
            service.afterReply([caller = QPointer(&caller), name] {
                if (caller)
                    caller->sendWindowRequest(QLatin1String(name));
            });
            return qor::cloud::lumo::result(kLumoSuccess);
        });
    }
}
