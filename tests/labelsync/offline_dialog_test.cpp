#include "labelsync/offline_device_dialog.h"

#include "runtime/config.h"
#include "uikit/core_application.h"
#include "uikit/lite_label.h"

#include <gtest/gtest.h>

namespace {

/// The dialog's explanation at a display scale that the configuration fixes.
class OfflineDialogText : public testing::TestWithParam<std::tuple<double, const char*, int>>
{
};

TEST_P(OfflineDialogText, LinesFollowTheDisplayScale)
{
    const auto [scale, lineHeight, pixelSize] = GetParam();
    plx::config::setValue("ui/scale", scale);
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    KCoreApplication application(argc, argv);
    KOfflineDeviceDlg dialog(nullptr);
    dialog.show();
    const KLiteLabel* content = nullptr;
    for (const KLiteLabel* label : dialog.findChildren<KLiteLabel*>())
        if (label->text().startsWith("<p"))
            content = label;
    ASSERT_TRUE(content);
    EXPECT_EQ(content->font().pixelSize(), pixelSize);
    EXPECT_TRUE(content->wordWrap());
    EXPECT_EQ(content->text(),
              QString("<p style='line-height:%1px'>1. The account login status will change to the last login;<br>"
                      "2. Cloud document cache files will be cleared;<br>3. Local backup files will be cleared"
                      "<span style='color:#FF417FF9'>(Only applicable to Qor 2.0 version and subsequent "
                      "versions);</span><br>4. Clear the cache, the files being transferred on the device may be "
                      "lost.</p>")
                  .arg(lineHeight));
}

INSTANTIATE_TEST_SUITE_P(Scales, OfflineDialogText,
                         testing::Values(std::make_tuple(1.5, "42", 21), std::make_tuple(1.1, "30.8", 15)));

} // namespace
