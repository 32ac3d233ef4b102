#pragma once

#include "softbus/business/device_data.h"

#include <QList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace SoftBus::Business {

class KCommunicatorProxy;

/// The user's devices as the device pages want them: each marked local when it is the one this process runs on,
/// and device changes turned into fresh device records. Callbacks run on the thread that delivers the bus's reply.
/// Owned by a shared pointer: its subscriptions end with it.
class KDeviceInfoService : public std::enable_shared_from_this<KDeviceInfoService>
{
public:
    using DeviceCallback = std::function<void(bool success, const Data::DeviceInfo& device)>;
    using DeviceListCallback = std::function<void(bool success, const QList<Data::DeviceInfo>& devices)>;
    using OnlineCallback = std::function<void(bool success, bool online)>;

    /// Over the process's proxy, or over `proxy`.
    explicit KDeviceInfoService(KCommunicatorProxy* proxy = nullptr);

    // Each answers false, and does nothing, for an empty callback; a request answers whether its first request was
    // sent, a subscription true.

    /// Every device of the user, whatever its status.
    bool getDeviceInfoList(const DeviceListCallback& callback);
    bool getDeviceInfo(const Data::DeviceIdentify& device, const DeviceCallback& callback);
    /// Always local, also when it failed.
    bool getCurrentDeviceInfo(const DeviceCallback& callback);
    /// `device`'s name is the new name; the callback gets the identity it was given.
    bool renameDevice(const Data::DeviceIdentify& device,
                      const std::function<void(bool, const Data::DeviceIdentify&)>& callback);
    bool deleteDeviceInfo(const Data::DeviceIdentify& device, const std::function<void(bool)>& callback);
    /// Each change of this device's online state, with whether the bus could say.
    bool listenCurrentDeviceOnlineChange(OnlineCallback callback);
    /// A fresh record of each device that a change notice names.
    bool listenDeviceInfoChange(DeviceCallback callback);

private:
    template<typename Callback>
    std::vector<Callback> snapshot(const std::vector<Callback>& listeners) const;
    /// Appends `callback`; true when it is the first.
    template<typename Callback>
    bool append(std::vector<Callback>& listeners, Callback callback);

    KCommunicatorProxy& m_proxy;
    mutable std::mutex m_mutex; ///< the lists: notices walk them on the bus's thread
    std::vector<OnlineCallback> m_onlineListeners;
    std::vector<DeviceCallback> m_deviceListeners;
};

} // namespace SoftBus::Business
