/*
 * Checks what the work area helpers read from their surroundings: settings, the signed-in account,
 * folders, page types and the telemetry file. Each test prepares its state through the same
 * settings or account object that the helper consults, then compares the answers before and after
 * a change.
 */
#include "workarea/work_area_helper.h"

#include "manager/plugin_settings.h"
#include "support/recorded_lines.h"

#include "runtime/config.h"
#include "runtime/settings.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"
#include "uikit/core_application.h"

#include <QImage>
#include <QSettings>

#include "host/uikit/with_application.h"

#include <gtest/gtest.h>

using namespace KVelkaWorkAreaHelper;

namespace {

class Environment : public WithApplication<KCoreApplication>
{
protected:
    accountsdk::KAccountSdkProxy& accounts() { return *application.getAccountSDK(); }
};

} // namespace

TEST_F(Environment, AgilityModeKeepsItsFirstAnswer)
{
    KVelkaWorkAreaSettings().setValue("agilityMode", true);
    EXPECT_TRUE(isAgilityMode());
    KVelkaWorkAreaSettings().setValue("agilityMode", false);
    // The direct reading follows the new value, while isAgilityMode stays with the true it gave
    // first.
    EXPECT_FALSE(readAgilityModeSetting());
    EXPECT_TRUE(isAgilityMode());
}

TEST_F(Environment, AgilityModeIsOffForAnAddOnInstalledWithTheSuite)
{
    EXPECT_FALSE(readAgilityModeSetting());
    EXPECT_FALSE(isAgilityMode()) << getResourcesDir().toStdString();
    EXPECT_TRUE(getResourcesDir().endsWith("/kvelkaworkarea"));
}

TEST_F(Environment, TheSignedInUserIsTheAddOnsAccountOnly)
{
    EXPECT_EQ(getLoginUserId(), "");
    accounts().signIn("user-7");
    EXPECT_EQ(getLoginUserId(), "user-7");

    // The user remains signed in; disabling the add-on's key alone is enough to make the id empty.
    plx::config::setValue("account/disabledKeys", "kvelkaworkarea_switch");
    EXPECT_EQ(getLoginUserId(), "");
}

TEST_F(Environment, PrintTemporaryDocumentsLieInsideTheUsersPrintFolder)
{
    EXPECT_FALSE(isPrintTempPath("/any/doc.qor")) << "nobody signed in";
    accounts().signIn("printer");
    // The folder depends on the user's id, which is why nothing matches before the sign-in.
    const QString folder = KCachePathMaker::getUserCacheFileRootPath("printer") + "/qorDocsPrintTmp";

    EXPECT_TRUE(isPrintTempPath(folder + "/doc.qor"));
    EXPECT_TRUE(isPrintTempPath(folder + "/sub/doc.qor"));
    EXPECT_FALSE(isPrintTempPath(folder.toUpper() + "/doc.qor"));
    // "qorDocsPrintTmpOther" begins with the folder's name, so a plain prefix comparison would
    // wrongly accept it; the match has to end at a folder boundary.
    EXPECT_FALSE(isPrintTempPath(folder + "Other/doc.qor"));
    EXPECT_FALSE(isPrintTempPath({}));
}

TEST_F(Environment, WorkAreasFollowEveryPageButStartAndToolPages)
{
    for (const int type : {0, 8, 10, 13, 49, 68, 71})
        EXPECT_FALSE(isWorkAreaPageType(type)) << type;
    // Numbers such as -1 and 500 count as well: the helper goes by a list of exceptions, so a type
    // it does not list gets a work area.
    for (const int type : {-1, 1, 3, 4, 11, 17, 48, 72, 500})
        EXPECT_TRUE(isWorkAreaPageType(type)) << type;
}

TEST_F(Environment, ReadsPluginValuesOfTheProductVersion)
{
    EXPECT_FALSE(readPluginRegistryValue("isBlockHook").isValid());
    // The product version is part of the key, so a value stored under one version is not found
    // under another.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              KCoreApplication::productName())
        .setValue(KCoreApplication::productVersion() + "/plugins/workarea/isBlockHook", true);
    EXPECT_TRUE(readPluginRegistryValue("isBlockHook").toBool());
}

TEST_F(Environment, TheTransferHelperIsOnUnlessTheCloudSettingsSayOtherwise)
{
    // Nothing has been stored yet, so this is the default.
    EXPECT_TRUE(isSoftbusTransferHelperEnabled());
    plx::KQORCloudSettings().setValue("usercenter/devices/softbuss_transfer_helper", false);
    EXPECT_FALSE(isSoftbusTransferHelperEnabled());
}

TEST_F(Environment, ImagesTravelAsBase64Png)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // The alpha of 40 makes the comparison below cover transparency too.
    image.fill(QColor(10, 20, 30, 40));
    const QByteArray text = imageToBase64Png(image);
    EXPECT_FALSE(text.contains('\n'));
    // Images of different formats are never equal, so the decoded one is first converted to the
    // format of the original.
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(text), "PNG").convertToFormat(QImage::Format_ARGB32), image);
    EXPECT_TRUE(imageToBase64Png(QImage()).isEmpty());
}

TEST_F(Environment, EventsGoToTheDataCollectionService)
{
    postGeneralEvent("environment_test_event", {{"key", "value"}});
    // Reading the events writes out pending ones first, so the event just posted is already in the
    // file.
    const auto events = telemetryEvents("environment_test_event");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]["values"].toObject()["key"].toString(), "value");
}
