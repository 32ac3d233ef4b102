#pragma once

#include <QSettings>

/// The suite's settings stores. Each is a QSettings of the suite's organisation and product in the native format;
/// both of its scopes lie under the home (`<home>/settings` for the user, `<home>/settings/system` for the machine),
/// and so does every other QSettings that this process makes once one of these exists or the home is set. A caller
/// begins the groups that it reads below the store's own.
namespace plx {

class KBaseSettings : public QSettings
{
public:
    explicit KBaseSettings(QSettings::Scope scope = QSettings::UserScope);
};

/// Below the group of the product version: each version keeps settings of its own.
class KVersionSettings : public KBaseSettings
{
public:
    explicit KVersionSettings(QSettings::Scope scope = QSettings::UserScope);
};

/// Plug-in settings: a plug-in begins the group of its own name.
class KPluginsSettings : public KVersionSettings
{
public:
    explicit KPluginsSettings(QSettings::Scope scope = QSettings::UserScope);
};

/// Settings that the whole suite shares, such as "Application Settings".
class KCommonSettings : public KVersionSettings
{
public:
    explicit KCommonSettings(QSettings::Scope scope = QSettings::UserScope);
};

/// Settings of the cloud services, such as "usercenter".
class KQORCloudSettings : public KVersionSettings
{
public:
    explicit KQORCloudSettings(QSettings::Scope scope = QSettings::UserScope);
};

/// Points the user and system scopes of QSettings at the current home. The stores and the application object call
/// it; a program that makes a plain QSettings before either should call it first.
void mapSettingsToHome();

} // namespace plx
