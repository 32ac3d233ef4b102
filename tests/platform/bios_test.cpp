#include "platform/bios.h"

#include "support/temporary_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(Bios, ReadsTheMakerFromTheFirmwareFolderEachTime)
{
    const QString folder = temporaryPath("dmi");
    QDir().mkpath(folder);
    qputenv("KVELKA_DMI_DIR", QFile::encodeName(folder));
    EXPECT_EQ(biosManufacturer(), "");

    QFile file(folder + "/sys_vendor");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  Vireo Systems\n");
    file.close();
    EXPECT_EQ(biosManufacturer(), "Vireo Systems");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Other\n");
    file.close();
    EXPECT_EQ(biosManufacturer(), "Other");
}
