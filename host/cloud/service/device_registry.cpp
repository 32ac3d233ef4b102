/*
 * Keeps device records and, apart from them, which user each device belongs to, with both held in
 * memory and mirrored in one JSON file. The constructor reads the file once; after that lookups
 * use memory only, and each change rewrites the whole file. Removing a device from a user only
 * marks the membership, so its history survives and a later sign-in can revive it.
 */
#include "cloud/service/device_registry.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// These are the keys of the stored file. After changing one, values saved under the old key would
// be read as empty, zero or false.
constexpr auto kDevices = "devices";
constexpr auto kUsers = "users";
constexpr auto kName = "name";
constexpr auto kAppId = "appId";
constexpr auto kOsType = "osType";
constexpr auto kOsLevel = "osLevel";
constexpr auto kClientVersion = "clientVersion";
constexpr auto kAbilities = "abilities";
constexpr auto kLastModified = "lastModified";
constexpr auto kRegistered = "registered";
constexpr auto kRemoved = "removed";

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QJsonObject toJson(const KCloudDeviceRecord& device)
{
    QJsonObject abilities;
    for (const auto& [action, version] : device.abilities)
        abilities.insert(QString::fromStdString(action), version);
    return {{kName, device.name},
            {kAppId, device.appId},
            {kOsType, device.osType},
            {kOsLevel, device.osLevel},
            {kClientVersion, device.clientVersion},
            {kAbilities, abilities},
            {kLastModified, device.lastModified}};
}

KCloudDeviceRecord deviceFromJson(const QJsonObject& object)
{
    KCloudDeviceRecord device;
    device.name = object.value(kName).toString();
    device.appId = object.value(kAppId).toString();
    device.osType = object.value(kOsType).toString();
    device.osLevel = object.value(kOsLevel).toString();
    device.clientVersion = object.value(kClientVersion).toString();
    const QJsonObject abilities = object.value(kAbilities).toObject();
    for (auto ability = abilities.begin(); ability != abilities.end(); ++ability)
        device.abilities[ability.key().toStdString()] = ability.value().toInt();
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, about 9e15;
    // milliseconds since the epoch are near 1.7e12, so no digit is lost.
    device.lastModified = qint64(object.value(kLastModified).toDouble());
    return device;
}

QJsonObject toJson(const KCloudMembership& membership)
{
    return {
        {kRegistered, membership.registered}, {kLastModified, membership.lastModified}, {kRemoved, membership.removed}};
}

KCloudMembership membershipFromJson(const QJsonObject& object)
{
    return {.registered = qint64(object.value(kRegistered).toDouble()),
            .lastModified = qint64(object.value(kLastModified).toDouble()),
            .removed = object.value(kRemoved).toBool()};
}

} // namespace

KDeviceRegistry::KDeviceRegistry(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

const KCloudDeviceRecord* KDeviceRegistry::device(const QString& deviceId) const
{
    const auto found = m_devices.constFind(deviceId);
    // The pointer leads into the map: use it at once, since a later change of the registry can
    // alter or move the record.
    return found == m_devices.cend() ? nullptr : &*found;
}

void KDeviceRegistry::join(const QString& deviceId, const KCloudDeviceRecord& announced)
{
    auto found = m_devices.find(deviceId);
    // Only a new device is taken over whole, with its announced name and abilities, and its time
    // is set here whatever the announcement says.
    if (found == m_devices.end()) {
        KCloudDeviceRecord device = announced;
        device.lastModified = now();
        m_devices.insert(deviceId, device);
    } else {
        // Name, abilities and `lastModified` stay as they are: the first two change through
        // `rename` and `setAbility`, and merely joining again does not count as a modification.
        found->appId = announced.appId;
        found->osType = announced.osType;
        found->osLevel = announced.osLevel;
        found->clientVersion = announced.clientVersion;
    }
    save();
}

bool KDeviceRegistry::rename(const QString& deviceId, const QString& name)
{
    const auto found = m_devices.find(deviceId);
    if (found == m_devices.end())
        return false;
    found->name = name;
    // The time moves on even when the new name equals the old one.
    found->lastModified = now();
    save();
    return true;
}

bool KDeviceRegistry::setAbility(const QString& deviceId, const std::string& action, int version)
{
    const auto found = m_devices.find(deviceId);
    if (found == m_devices.end())
        return false;
    found->abilities[action] = version;
    found->lastModified = now();
    save();
    return true;
}

QStringList KDeviceRegistry::devicesOf(const QString& userId) const
{
    // Removed devices are among these keys; whoever wants the current ones has to look at
    // `membership(...)->removed`.
    return m_users.value(userId).keys();
}

const KCloudMembership* KDeviceRegistry::membership(const QString& userId, const QString& deviceId) const
{
    const auto user = m_users.constFind(userId);
    if (user == m_users.cend())
        return nullptr;
    const auto found = user->constFind(deviceId);
    return found == user->cend() ? nullptr : &*found;
}

void KDeviceRegistry::signIn(const QString& userId, const QString& deviceId)
{
    // `[]` creates a membership of zeros for a new pair, which the checks below recognise. The
    // device itself is not looked up here, but `load` drops memberships without a device record,
    // so `join` must have been called for it if the membership is to last.
    KCloudMembership& membership = m_users[userId][deviceId];
    if (membership.registered == 0)
        membership.registered = now();
    // A plain repeated sign-in changes no time. A device registered at 1000, removed at 5000 and
    // signed in again at 9000 ends with `registered` 1000, `lastModified` 9000 and `removed`
    // false.
    if (membership.removed || membership.lastModified == 0) {
        membership.removed = false;
        membership.lastModified = now();
    }
    save();
}

bool KDeviceRegistry::remove(const QString& userId, const QString& deviceId)
{
    const auto user = m_users.find(userId);
    if (user == m_users.end() || !user->contains(deviceId))
        return false;
    KCloudMembership& membership = (*user)[deviceId];
    // Removing an already removed device succeeds again and renews its time.
    membership.removed = true;
    membership.lastModified = now();
    save();
    return true;
}

void KDeviceRegistry::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Content that is not valid JSON gives a null document, whose object is empty, so both loops
    // below find nothing.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // The devices have to be read before the users, because a membership is kept only if its
    // device is already in `m_devices`. A user left without any membership gets no entry.
    const QJsonObject devices = root.value(kDevices).toObject();
    for (auto device = devices.begin(); device != devices.end(); ++device)
        m_devices.insert(device.key(), deviceFromJson(device.value().toObject()));
    const QJsonObject users = root.value(kUsers).toObject();
    for (auto user = users.begin(); user != users.end(); ++user) {
        const QJsonObject memberships = user.value().toObject();
        for (auto member = memberships.begin(); member != memberships.end(); ++member) {
            if (m_devices.contains(member.key()))
                m_users[user.key()].insert(member.key(), membershipFromJson(member.value().toObject()));
        }
    }
}

void KDeviceRegistry::save() const
{
    QJsonObject devices;
    for (auto device = m_devices.cbegin(); device != m_devices.cend(); ++device)
        devices.insert(device.key(), toJson(*device));
    QJsonObject users;
    for (auto user = m_users.cbegin(); user != m_users.cend(); ++user) {
        QJsonObject memberships;
        for (auto member = user->cbegin(); member != user->cend(); ++member)
            memberships.insert(member.key(), toJson(*member));
        users.insert(user.key(), memberships);
    }
    // QSaveFile writes to a temporary file and replaces the old one only in `commit`. If an
    // earlier step fails, `commit` is not reached and the previous file stays. The failure is only
    // logged: memory keeps the change, and the next successful save writes it too.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{kDevices, devices}, {kUsers, users}}).toJson()) < 0 || !file.flush()
        || !file.commit())
        qWarning("Cannot keep the device records in %s", qPrintable(m_filePath));
}
