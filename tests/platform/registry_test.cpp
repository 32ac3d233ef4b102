#include "platform/registry.h"

#include <QSettings>

#include <gtest/gtest.h>

TEST(Registry, MachineValuesNeverSeeUserOnes)
{
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Maker", "Config").setValue("Manager/Installed", 1);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Suite", "Office").setValue("12/plugins/x", "on");

    EXPECT_EQ(readSystemRegistryValue("Maker", "Config", "Manager/Installed").toInt(), 1);
    EXPECT_EQ(readUserRegistryValue("Suite", "Office", "12/plugins/x").toString(), "on");

    // As everywhere with these settings, a user read falls back on the machine's value.
    EXPECT_EQ(readUserRegistryValue("Maker", "Config", "Manager/Installed").toInt(), 1);
    EXPECT_FALSE(readSystemRegistryValue("Suite", "Office", "12/plugins/x").isValid());
    EXPECT_EQ(readSystemRegistryValue("Maker", "Config", "Missing", 0).toInt(), 0);
}
