#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

/// A device as the cloud knows it, whoever is signed in on it.
struct KCloudDeviceRecord
{
    QString name;
    QString appId;
    QString osType;
    QString osLevel;
    QString clientVersion;
    /// Abilities that the device announced, by action, with their versions.
    std::map<std::string, int> abilities;
    qint64 lastModified = 0;
};

/// A device among the devices of one user.
struct KCloudMembership
{
    qint64 registered = 0;
    qint64 lastModified = 0;
    bool removed = false;
};

/// Every device that was ever signed in, and whose devices they are, kept in one file of the service's folder so
/// that offline devices are still listed after the service has been away. Times are milliseconds since the epoch.
class KDeviceRegistry
{
public:
    /// Reads `filePath` when it holds a registry; an unreadable file counts as an empty one.
    explicit KDeviceRegistry(QString filePath);

    /// Null for a device that never joined.
    const KCloudDeviceRecord* device(const QString& deviceId) const;
    /// Learns a device that joins; a known device keeps the name it has here, since renames happen here.
    void join(const QString& deviceId, const KCloudDeviceRecord& announced);
    bool rename(const QString& deviceId, const QString& name);
    bool setAbility(const QString& deviceId, const std::string& action, int version);

    /// The user's devices, removed ones included, in id order.
    QStringList devicesOf(const QString& userId) const;
    /// Null when the device never was one of the user's.
    const KCloudMembership* membership(const QString& userId, const QString& deviceId) const;
    /// The device signed in as the user: it is one of theirs again, also after it was removed.
    void signIn(const QString& userId, const QString& deviceId);
    bool remove(const QString& userId, const QString& deviceId);

private:
    void load();
    void save() const;

    QString m_filePath;
    QMap<QString, KCloudDeviceRecord> m_devices;
    QMap<QString, QMap<QString, KCloudMembership>> m_users;
};
