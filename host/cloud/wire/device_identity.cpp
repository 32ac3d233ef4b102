#include "cloud/wire/device_identity.h"

#include "runtime/config.h"
#include "runtime/product.h"
#include "runtime/settings.h"

#include <QSysInfo>
#include <QUuid>

#include <mutex>

namespace {

constexpr auto kIdGroup = "device";
constexpr auto kIdKey = "id";
constexpr auto kNameKey = "device/name";

// The suite's application id, which the device records of the cloud carry.
constexpr auto kAppId = "qor-dedivo";
constexpr auto kOsType = "linux";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

QString KCloudDevice::id()
{
    // A standard mutex, which thread checkers understand: the device bus asks on a thread of its own.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static QString id;
    if (!id.isEmpty())
        return id;

    // Not versioned: the device stays the same device when the suite is updated.
    plx::KBaseSettings settings;
    settings.beginGroup(QLatin1String(kIdGroup));
    id = settings.value(QLatin1String(kIdKey)).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(QLatin1String(kIdKey), id);
        settings.sync();
    }
    return id;
}

QString KCloudDevice::name()
{
    const QString name = plx::config::value(QLatin1String(kNameKey)).toString();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

void KCloudDevice::setName(const QString& name)
{
    if (!name.isEmpty())
        plx::config::setValue(QLatin1String(kNameKey), name);
}

qor::lumo::DeviceHello KCloudDevice::hello(qor::lumo::ClientRole::type role, const QString& userId)
{
    qor::lumo::DeviceHello hello;
    hello.role = role;
    hello.deviceId = utf8(id());
    hello.deviceName = utf8(name());
    hello.userId = utf8(userId);
    hello.appId = kAppId;
    hello.osType = kOsType;
    hello.osLevel = utf8(QSysInfo::kernelVersion());
    hello.clientVersion = utf8(plx::product::version());
    return hello;
}
