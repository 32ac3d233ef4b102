#include "platform/registry.h"

#include <QSettings>

namespace {

QVariant readValue(QSettings::Scope scope, const QString& organization, const QString& application, const QString& key,
                   const QVariant& defaultValue)
{
    const QSettings settings(QSettings::NativeFormat, scope, organization, application);
    return settings.value(key, defaultValue);
}

} // namespace

QVariant readUserRegistryValue(const QString& organization, const QString& application, const QString& key,
                               const QVariant& defaultValue)
{
    return readValue(QSettings::UserScope, organization, application, key, defaultValue);
}

QVariant readSystemRegistryValue(const QString& organization, const QString& application, const QString& key,
                                 const QVariant& defaultValue)
{
    return readValue(QSettings::SystemScope, organization, application, key, defaultValue);
}
