#include "runtime/dirs.h"
#include "runtime/settings.h"

#include "support/temporary_home.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString storeFile(const QString& home, const QString& scopeFolder = {})
{
    return home + "/settings/" + scopeFolder + "Kvelka/Qor.conf";
}

} // namespace

TEST(SettingsStores, EveryScopeLiesUnderTheHome)
{
    {
        plx::KPluginsSettings plugins;
        plugins.beginGroup("kvelkaworkarea");
        plugins.setValue("agilityMode", true);
        plx::KBaseSettings machine(QSettings::SystemScope);
        machine.setValue("machine", 1);
        // What a plain QSettings of the suite reads, as the registry would be read elsewhere.
        QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Kvelka", "Qor");
        native.setValue("plain", 2);
    }
    const QString home = plx::dirs::dedivoHome();
    ASSERT_TRUE(home.startsWith(temporaryPath()));
    EXPECT_TRUE(QFile::exists(storeFile(home)));
    EXPECT_TRUE(QFile::exists(storeFile(home, "system/")));

    const QSettings file(storeFile(home), QSettings::IniFormat);
    EXPECT_TRUE(file.value("1.0.0/plugins/kvelkaworkarea/agilityMode").toBool());
    EXPECT_EQ(file.value("plain").toInt(), 2);
}

TEST(SettingsStores, KeepTheirGroupsApart)
{
    {
        plx::KPluginsSettings plugins;
        plugins.setValue("key", "plugin");
        plx::KCommonSettings common;
        common.setValue("key", "common");
        plx::KQORCloudSettings cloud;
        cloud.setValue("key", "cloud");
    }
    EXPECT_EQ(plx::KPluginsSettings().value("key").toString(), "plugin");
    EXPECT_EQ(plx::KCommonSettings().value("key").toString(), "common");
    EXPECT_EQ(plx::KQORCloudSettings().value("key").toString(), "cloud");
    EXPECT_FALSE(plx::KVersionSettings().contains("key"));
}

TEST(SettingsStores, FollowTheHomeThatTheShellSets)
{
    const QString other = temporaryPath("other-home");
    plx::dirs::setDedivoHome(other);
    plx::KCommonSettings().setValue("Application Settings/autorecoverpage", true);

    EXPECT_TRUE(QFile::exists(storeFile(other)));
    EXPECT_TRUE(QSettings(storeFile(other), QSettings::IniFormat)
                    .value("1.0.0/common/Application Settings/autorecoverpage")
                    .toBool());
}
