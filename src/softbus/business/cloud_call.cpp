#include "softbus/business/cloud_call.h"

#include "cloud/lumo_types.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

namespace SoftBus::Business {

namespace {

constexpr auto kCallName = "lumoIpcCall";
constexpr auto kArgumentType = "LumoIpcArg";

} // namespace

QString callCloudService(const std::string& method, CloudArguments arguments, QObject* receiver,
                         const QString& replySlot)
{
    const KCoreApplication* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy)
        return {};

    qor::lumo::LumoIpcArg argument;
    argument.method = method;
    argument.argMap = std::move(arguments);
    return proxy->asyncCall(kCallName, QGenericArgument(kArgumentType, &argument), receiver, replySlot);
}

} // namespace SoftBus::Business
