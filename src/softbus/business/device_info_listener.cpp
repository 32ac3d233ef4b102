#include "softbus/business/device_info_listener.h"

namespace SoftBus::Business {

KDeviceInfoListener::KDeviceInfoListener(QObject* parent)
    : QObject(parent)
{
    // Queued connections and the hosts that connect by name need the type by its name.
    static const int registered = qRegisterMetaType<KStatusMsg>("SoftBus::Business::KStatusMsg");
    Q_UNUSED(registered)
}

} // namespace SoftBus::Business
