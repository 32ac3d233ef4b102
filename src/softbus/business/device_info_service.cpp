#include "softbus/business/device_info_service.h"

#include "softbus/business/communicator_proxy.h"

namespace SoftBus::Business {

using namespace Protocol;

namespace {

/// Local: the current device's three ids, whatever its name.
Data::DeviceInfo marked(const Protocol::DeviceInfo& device, const Protocol::DeviceInfo& current)
{
    Data::DeviceInfo record(device);
    const IdentifyInfo& ids = device.identify_info;
    const IdentifyInfo& currentIds = current.identify_info;
    record.local =
        ids.app_id == currentIds.app_id && ids.user_id == currentIds.user_id && ids.device_id == currentIds.device_id;
    return record;
}

/// Asks for the current device, to tell which devices are local. A request that was not sent fails at once.
void withCurrentDevice(KCommunicatorProxy& proxy,
                       const std::function<void(bool success, const Protocol::DeviceInfo& current)>& deliver)
{
    const int sent = proxy.getCurrentDeviceInfo(
        [deliver](int code, const DeviceResponse<Protocol::DeviceInfo>& reply) { deliver(code == 0, reply.data); });
    if (sent != Error::kSuccess)
        deliver(false, {});
}

Identify identifyOf(const Data::DeviceIdentify& device)
{
    return {device.app_id, device.user_id, device.device_id};
}

} // namespace

KDeviceInfoService::KDeviceInfoService(KCommunicatorProxy* proxy)
    : m_proxy(proxy ? *proxy : *KCommunicatorProxy::instance())
{
}

template<typename Callback>
std::vector<Callback> KDeviceInfoService::snapshot(const std::vector<Callback>& listeners) const
{
    const std::lock_guard lock(m_mutex);
    return listeners;
}

template<typename Callback>
bool KDeviceInfoService::append(std::vector<Callback>& listeners, Callback callback)
{
    const std::lock_guard lock(m_mutex);
    listeners.push_back(std::move(callback));
    return listeners.size() == 1;
}

bool KDeviceInfoService::getDeviceInfoList(const DeviceListCallback& callback)
{
    if (!callback)
        return false;
    return m_proxy.getDeviceInfoList(0, [&proxy = m_proxy, callback](int code,
                                                                     const DeviceResponse<DeviceInfoList>& reply) {
        if (code != Error::kSuccess) {
            callback(false, {});
            return;
        }
        withCurrentDevice(proxy,
                          [callback, devices = reply.data.devices](bool success, const Protocol::DeviceInfo& current) {
                              QList<Data::DeviceInfo> records;
                              for (const Protocol::DeviceInfo& device : devices)
                                  records.append(marked(device, current));
                              callback(success, records);
                          });
    }) == Error::kSuccess;
}

bool KDeviceInfoService::getDeviceInfo(const Data::DeviceIdentify& device, const DeviceCallback& callback)
{
    if (!callback)
        return false;
    return m_proxy.getDeviceInfo(identifyOf(device), [&proxy = m_proxy, callback](
                                                         int code, const DeviceResponse<Protocol::DeviceInfo>& reply) {
        if (code != Error::kSuccess) {
            callback(false, {});
            return;
        }
        withCurrentDevice(proxy, [callback, device = reply.data](bool success, const Protocol::DeviceInfo& current) {
            callback(success, marked(device, current));
        });
    }) == Error::kSuccess;
}

bool KDeviceInfoService::getCurrentDeviceInfo(const DeviceCallback& callback)
{
    if (!callback)
        return false;
    return m_proxy.getCurrentDeviceInfo([callback](int code, const DeviceResponse<Protocol::DeviceInfo>& reply) {
        Data::DeviceInfo current(reply.data);
        current.local = true;
        callback(code == Error::kSuccess, current);
    }) == Error::kSuccess;
}

bool KDeviceInfoService::renameDevice(const Data::DeviceIdentify& device,
                                      const std::function<void(bool, const Data::DeviceIdentify&)>& callback)
{
    if (!callback)
        return false;
    return m_proxy.renameDevice(
               identifyOf(device), device.device_name.toStdString(),
               [callback, device](int code, const auto&) { callback(code == Error::kSuccess, device); })
           == Error::kSuccess;
}

bool KDeviceInfoService::deleteDeviceInfo(const Data::DeviceIdentify& device, const std::function<void(bool)>& callback)
{
    if (!callback)
        return false;
    return m_proxy.deleteDeviceInfo(identifyOf(device), [callback](int code, const auto&) {
        callback(code == Error::kSuccess);
    }) == Error::kSuccess;
}

bool KDeviceInfoService::listenCurrentDeviceOnlineChange(OnlineCallback callback)
{
    if (!callback)
        return false;
    if (!append(m_onlineListeners, std::move(callback)))
        return true;
    m_proxy.listenCurrentDeviceOnlineChange([weak = weak_from_this()](int code, bool online) {
        const std::shared_ptr<KDeviceInfoService> self = weak.lock();
        if (!self)
            return CobLifeState::Finished;
        for (const OnlineCallback& listener : self->snapshot(self->m_onlineListeners))
            listener(code == Error::kSuccess, online);
        return CobLifeState::Continue;
    });
    return true;
}

bool KDeviceInfoService::listenDeviceInfoChange(DeviceCallback callback)
{
    if (!callback)
        return false;
    if (!append(m_deviceListeners, std::move(callback)))
        return true;
    m_proxy.listenDeviceInfoChange([weak = weak_from_this()](int, const NoticeStatus& notice) {
        const std::shared_ptr<KDeviceInfoService> self = weak.lock();
        if (!self)
            return CobLifeState::Finished;
        for (const DeviceStatus& changed : notice.devices) {
            const IdentifyInfo& ids = changed.identify_info;
            self->getDeviceInfo({ids.app_id, ids.user_id, ids.device_id, ids.device_name},
                                [weak](bool success, const Data::DeviceInfo& device) {
                                    if (const std::shared_ptr<KDeviceInfoService> live = weak.lock())
                                        for (const DeviceCallback& listener : live->snapshot(live->m_deviceListeners))
                                            listener(success, device);
                                });
        }
        return CobLifeState::Continue;
    });
    return true;
}

} // namespace SoftBus::Business
