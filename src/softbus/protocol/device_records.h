#pragma once

#include <QList>
#include <QStringList>

// The records of the device bus that describe devices, replies, device changes, the near-field ping and service
// discovery. Each field's name is its JSON key unless a comment says otherwise; the JSON forms are in
// wire_codec.h and page_codec.h.

namespace SoftBus::Protocol {

/// A device named by its three ids.
struct Identify
{
    QString app_id;
    QString user_id;
    QString device_id;
};

/// The three ids and the device's display name.
struct IdentifyInfo
{
    QString app_id;
    QString user_id;
    QString device_id;
    QString device_name;
};

/// One ability that a device announces.
struct AbilityInfo
{
    QString action;
    qint32 version = 0;
};

struct ClientInfo
{
    QString version;
    QString channel;
    QString type;
};

struct AdditionalInfo
{
    QString roaming_device_id;
    qint32 dsc_version = 0;
};

/// Peers send the brand under "brand" and again under "branch"; both are this one field.
struct OsInfo
{
    QString type;
    QString level;
    QString brand;
};

struct NetInfo
{
    QString type;
    QString ip;
    qint32 port = 0;
    QList<qint32> ports;
};

/// One device of the user.
struct DeviceInfo
{
    IdentifyInfo identify_info;
    QList<AbilityInfo> ability_info;
    ClientInfo client_info;
    AdditionalInfo additional_info;
    QString ext;
    OsInfo os_info;
    NetInfo net_info;
    qint32 status = 0;
    quint64 register_time = 0;
    quint64 last_modified_time = 0;
};

struct DeviceInfoList
{
    QList<DeviceInfo> devices;
};

/// The data of the replies to deleting, appending an ability and renaming.
struct LastModifiedTime
{
    quint64 last_modified_time = 0;
};

/// The reply of a device operation.
template<typename Data>
struct DeviceResponse
{
    qint32 code = -1; ///< -1 until a reply has been read
    QString msg;
    Data data;
};

/// The body of the device-list request.
struct DeviceListFilter
{
    qint32 status = 0;
    qint32 ability = 0;
    QString app_id;
};

/// The body of the rename request.
struct RenameDeviceReq
{
    Identify device;
    QString name;
};

/// One entry of a device-change notice.
struct DeviceStatus
{
    IdentifyInfo identify_info;
    qint32 type = 0; ///< the kind of change
    QStringList update_keys;
};

/// The device-change notice.
struct NoticeStatus
{
    QList<DeviceStatus> devices;
};

struct PingNearFieldReq
{
    QList<DeviceInfo> devices;
    qint32 timeout = 0;
};

struct PingNearFieldResult
{
    QList<DeviceInfo> devices;
    QList<qint32> ports;
};

/// A service-discovery request. `operation` (0 to 3) chooses what the proxy sends.
struct DiscoverServiceReq
{
    QString name;
    qint32 type = 0;
    qint32 operation = 0;
    quint64 id = 0;
};

/// One discovered service, the body of a discovery notice.
struct DiscoverServiceInfoResult
{
    QString name;
    QString ip;
    qint32 port = 0;
    qint32 state = 0;
    DeviceInfo device;
    quint64 id = 0;
    qint32 operation = -1; ///< read without a range check
};

} // namespace SoftBus::Protocol
