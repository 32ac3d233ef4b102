#include "softbus/business/device_data.h"

namespace SoftBus::Business::Data {

namespace {

constexpr auto kAppId = "app_id";
constexpr auto kUserId = "user_id";
constexpr auto kDeviceId = "device_id";
constexpr auto kDeviceName = "device_name";

QVariantList portsOf(const QList<qint32>& ports)
{
    QVariantList list;
    for (const qint32 port : ports)
        list.append(port);
    return list;
}

} // namespace

QVariantMap deviceIdentifyToVariantMap(const DeviceIdentify& identify)
{
    return {{kAppId, identify.app_id},
            {kUserId, identify.user_id},
            {kDeviceId, identify.device_id},
            {kDeviceName, identify.device_name}};
}

DeviceIdentify deviceIdentifyFromVariantMap(const QVariantMap& map)
{
    return {map.value(kAppId).toString(), map.value(kUserId).toString(), map.value(kDeviceId).toString(),
            map.value(kDeviceName).toString()};
}

QVariantMap deviceInfoToVariantMap(const DeviceInfo& device)
{
    const Protocol::IdentifyInfo& identify = device.identify_info;
    return {
        {"identify_info",
         deviceIdentifyToVariantMap({identify.app_id, identify.user_id, identify.device_id, identify.device_name})},
        {"client_info", QVariantMap{{"channel", device.client_info.channel},
                                    {"type", device.client_info.type},
                                    {"version", device.client_info.version}}},
        {"net_info", QVariantMap{{"ip", device.net_info.ip},
                                 {"ports", portsOf(device.net_info.ports)},
                                 {"type", device.net_info.type}}},
        {"os_info",
         QVariantMap{{"brand", device.os_info.brand}, {"level", device.os_info.level}, {"type", device.os_info.type}}},
        {"register_time", device.register_time},
        {"last_modified_time", device.last_modified_time},
        {"status", device.status},
        {"local", device.local},
    };
}

} // namespace SoftBus::Business::Data
