/*
 * Answers the calls by which a client lists, renames or logs out the devices of its own user. The
 * handlers take the user from the caller's device, never from the arguments, and refuse a caller
 * whose device is signed out. They keep no state: the bus knows the devices, the service knows the
 * shells, and `addDeviceCalls` binds each handler to its method name.
 */
#include "cloud/service/device_calls.h"

#include "cloud/service/client_session.h"
#include "cloud/service/cloud_service.h"
#include "cloud/service/lumo_calls.h"
#include "cloud/service/soft_bus.h"
#include "cloud/wire/bus_json.h"

#include <QPointer>

namespace {

using namespace qor::cloud;

qor::lumo::LumoIpcResult listDevices(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = service.userOf(caller.deviceId());
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    Json::Value response(Json::objectValue);
    response["msg"] = "success";
    // A `status` that is not a number reaches the bus as 0.
    response["data"]["devices"] =
        service.bus().devicesOf(user, lumo::argument(arguments, "status").toInt(), lumo::argument(arguments, "app_id"));
    return lumo::result(kLumoSuccess, {{"response", json::write(response)}});
}

qor::lumo::LumoIpcResult renameDevice(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = service.userOf(caller.deviceId());
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    // Each step yields nothing when the one before it did, so unreadable JSON, a missing
    // `identify_info` and a missing `device_name` all end in `kLumoBadArguments`. A readable
    // `data` looks like {"identify_info":{"device_name":"Desk"}}; the same object also tells the
    // bus which device is meant.
    const auto data = json::readObject(lumo::argument(arguments, "data").toStdString());
    const auto identify = data ? json::object(*data, "identify_info") : std::nullopt;
    const auto name = identify ? json::text(*identify, "device_name") : std::nullopt;
    if (!name)
        return lumo::result(kLumoBadArguments);
    // The call itself counts as served: the state is success and only `msg` says that nothing was
    // renamed.
    if (service.bus().rename(user, *identify, QString::fromStdString(*name)).isEmpty())
        return lumo::result(kLumoSuccess, {{"response", R"({"msg":"no such device"})"}});
    return lumo::response();
}

/// The user's device that the call names, or an empty text.
QString namedDevice(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = service.userOf(caller.deviceId());
    const QString device = lumo::argument(arguments, "device_id");
    // A signed-out caller and a device of somebody else give the same empty text, so callers
    // cannot tell the two apart and refuse both.
    return !user.isEmpty() && service.bus().isDeviceOf(user, device) ? device : QString();
}

qor::lumo::LumoIpcResult forceOffline(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    if (namedDevice(service, caller, arguments).isEmpty())
        return lumo::result(kLumoRefused);
    return lumo::response();
}

qor::lumo::LumoIpcResult logOut(KCloudService& service, KClientSession& caller, const KLumoArguments& arguments)
{
    const QString device = namedDevice(service, caller, arguments);
    if (device.isEmpty())
        return lumo::result(kLumoRefused);
    for (KClientSession* shell : service.shellsOf(device)) {
        // The caller may name its own device, and its reply must go out before the logout does. A
        // shell can disconnect in the meantime; the QPointer is null then and the action does
        // nothing. A device without shells gets no message, yet the call succeeds.
        service.afterReply([shell = QPointer(shell)] {
            if (shell)
                shell->sendLoggedOut();
        });
    }
    return lumo::response();
}

} // namespace

void addDeviceCalls(KCloudService& service)
{
    const auto add = [&service](const char* name, auto call) {
        // `call` is copied as a function pointer, while `service` is held by reference: the
        // closure is stored in that very service and does not outlive it.
        service.addMethod(name, [&service, call](KClientSession& caller, const KLumoArguments& arguments) {
            return call(service, caller, arguments);
        });
    };
    add("getSoftBussDeviceList", listDevices);
    add("updateSoftBussDeviceInfo", renameDevice);
    add("forceOfflineSoftBussDevice", forceOffline);
    add("logoutRemoteDevice", logOut);
}
