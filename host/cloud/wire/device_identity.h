#pragma once

#include "cloud/qor_cloud_types.h"

#include <QString>

/// This home as a device of the cloud. The shell's cloud-service proxy and the device bus of the same process join
/// as the same device.
class KCloudDevice
{
public:
    /// The device id: made at the first call and kept in the home's settings, so that it stays with the home.
    /// Any thread may ask.
    static QString id();

    /// The name that the configuration gives this device, else the machine's host name.
    static QString name();
    /// Keeps `name` (when it is not empty) as the device's name in the configuration.
    static void setName(const QString& name);

    /// How a connection of this device introduces itself; `userId` is the signed-in user (empty: nobody).
    static qor::lumo::DeviceHello hello(qor::lumo::ClientRole::type role, const QString& userId);
};
