#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/product.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

TEST(Configuration, IsOneIniFileUnderTheHome)
{
    EXPECT_EQ(plx::config::filePath(), plx::dirs::dedivoHome() + "/qor.ini");
    plx::config::setValue("switch/I18nVersion", true);

    const QSettings file(plx::dirs::dedivoHome() + "/qor.ini", QSettings::IniFormat);
    EXPECT_TRUE(file.value("switch/I18nVersion").toBool());
}

TEST(Switches, FallBackToTheirDefaultsAndFollowTheFile)
{
    EXPECT_TRUE(plx::tovc::support("VelkaWorkAreaCrossTerminal"));
    EXPECT_TRUE(plx::tovc::support("GlobalInfoCollect"));
    EXPECT_FALSE(plx::tovc::support("I18nVersion"));
    EXPECT_FALSE(plx::tovc::support("NoSuchSwitch"));
    EXPECT_FALSE(plx::product::getFuncSwitchState("QorCloudDocReadingMode"));
    EXPECT_TRUE(plx::product::getFuncSwitchState("QorCloudDocReadingMode", PLXRegInfo{true}));
    EXPECT_FALSE(plx::product::isDisableGlobalInfocollect(true));

    plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", false);
    plx::config::setValue("switch/GlobalInfoCollect", "false");
    plx::config::setValue("funcswitch/QorCloudDocReadingMode", "true");

    EXPECT_FALSE(plx::tovc::support("VelkaWorkAreaCrossTerminal"));
    EXPECT_TRUE(plx::product::getFuncSwitchState("QorCloudDocReadingMode"));
    EXPECT_TRUE(plx::product::isDisableGlobalInfocollect(true));
    EXPECT_FALSE(plx::product::isDisableGlobalInfocollect(false));
}

TEST(ConfigurationValues, TellWhetherTheyAreSet)
{
    bool ok = true;
    EXPECT_EQ(plx::tovc::value("LoginSrc", "version", &ok), "");
    EXPECT_FALSE(ok);

    plx::config::setValue("pavoHttpsServer/url", "https://docs.example/");
    EXPECT_EQ(plx::tovc::value("pavoHttpsServer", "url", &ok), "https://docs.example/");
    EXPECT_TRUE(ok);
    EXPECT_EQ(plx::product::serverUrl("pavoHttpsServer"), "https://docs.example/");
}

TEST(ConfigurationCenter, ReadsWhatAnotherWriterStored)
{
    const QString key = "zivedarez/plugins/kvelkaworkarea/maxMMapFileSize";
    EXPECT_EQ(plx::zfc::flushRead(key, 2097152).toInt(), 2097152);

    QDir().mkpath(plx::dirs::dedivoHome());
    QFile file(plx::config::filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[zfc]\nzivedarez\\plugins\\kvelkaworkarea\\maxMMapFileSize=4096\n");
    file.close();

    EXPECT_EQ(plx::zfc::flushRead(key, 2097152).toInt(), 4096);
}
