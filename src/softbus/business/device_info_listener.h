#pragma once

#include "softbus/business/device_data.h"

#include <QMetaType>
#include <QObject>

namespace SoftBus::Business {

/// What a device query said of one device: whether it could say, and the device as it then stood.
struct KStatusMsg
{
    bool success = false;
    Data::DeviceInfo device;
};

/// Signals for a host that would rather connect to device changes than pass callbacks. The add-on itself emits
/// nothing here: a host that wants the signals emits them from the callbacks of a `KDeviceInfoService`.
class KDeviceInfoListener : public QObject
{
    Q_OBJECT

public:
    explicit KDeviceInfoListener(QObject* parent = nullptr);

signals:
    void listenCurrentDeviceOnlineChange(bool online);
    void listenDeviceInfoChange(SoftBus::Business::KStatusMsg status);
};

} // namespace SoftBus::Business

Q_DECLARE_METATYPE(SoftBus::Business::KStatusMsg)
