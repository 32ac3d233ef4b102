#pragma once

#include "softbus/protocol/device_records.h"

#include <QVariantMap>

namespace SoftBus::Business::Data {

/// A device's ids and display name.
struct DeviceIdentify
{
    QString app_id;
    QString user_id;
    QString device_id;
    QString device_name;
};

/// A device of the user, and whether it is the one this process runs on.
struct DeviceInfo : Protocol::DeviceInfo
{
    DeviceInfo() = default;
    explicit DeviceInfo(const Protocol::DeviceInfo& device)
        : Protocol::DeviceInfo(device)
    {
    }

    bool local = false;
};

/// {"app_id", "user_id", "device_id", "device_name"}
QVariantMap deviceIdentifyToVariantMap(const DeviceIdentify& identify);
/// The four keys of the map's top level, as texts; a missing one gives empty text.
DeviceIdentify deviceIdentifyFromVariantMap(const QVariantMap& map);
/// The device as pages see it: its identity, client, network and system, times, status and "local".
QVariantMap deviceInfoToVariantMap(const DeviceInfo& device);

} // namespace SoftBus::Business::Data
