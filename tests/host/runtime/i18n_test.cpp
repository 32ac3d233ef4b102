#include "runtime/config.h"
#include "runtime/i18n.h"

#include <gtest/gtest.h>

TEST(Language, TakesTheConfiguredOneInEachFormat)
{
    plx::config::setValue("i18n/language", "zh-CN");

    EXPECT_EQ(plx::i18n::language(plx::i18n::FolderFormat), "zh_CN");
    EXPECT_EQ(plx::i18n::language(plx::i18n::WebFormat), "zh-CN");
    EXPECT_EQ(plx::i18n::language(plx::i18n::WebFormat, /*withRegion=*/false), "zh");
    EXPECT_EQ(plx::i18n::languages(plx::i18n::FolderFormat, /*withDefault=*/true),
              QStringList({"zh_CN", "zh", "default"}));
}

TEST(Language, FallsBackToEnglishWithoutAnyLanguage)
{
    // The tests run in the C locale.
    plx::config::setValue("i18n/language", "not a language");

    EXPECT_EQ(plx::i18n::language(plx::i18n::FolderFormat), "en_US");
    EXPECT_EQ(plx::i18n::languages(plx::i18n::WebFormat, /*withDefault=*/false), QStringList({"en-US", "en"}));
}

TEST(PluginTranslation, WithoutFilesInstallsNothing)
{
    EXPECT_FALSE(plx::KAppTranslators::installPluginTranslation("kvelkaworkarea", {"kvelkaworkarea"}, nullptr));
    plx::KAppTranslators::uninstallPluginTranslation("kvelkaworkarea", nullptr);
}
