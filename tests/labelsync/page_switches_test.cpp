#include "labelsync/label_sync_js_api_handler.h"

#include "host/uikit/with_application.h"
#include "softbus/recording_cloud.h"

#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "uikit/web_view_js_context.h"

#include <QDir>
#include <QJsonDocument>
#include <QLockFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PageApi : public WithApplication<RecordingCloudApplication>
{
protected:
    KLabelSyncJSApiHandler handler{nullptr, nullptr};

    /// Calls the page method and answers its "result" text read as an object.
    QJsonObject call(void (KLabelSyncJSApiHandler::*method)(KxWebViewJSContext&), const QJsonObject& params = {})
    {
        KxWebViewJSContext context("method", params);
        (handler.*method)(context);
        last = context.result();
        return QJsonDocument::fromJson(QByteArray::fromStdString(last.get("result", "").asString())).object();
    }

    static void setPluginSetting(const QString& key, const QVariant& value)
    {
        plx::KPluginsSettings settings;
        settings.setValue("kvelkaworkarea/" + key, value);
        settings.sync();
    }

    Json::Value last;
};

TEST_F(PageApi, PageShowsOnlyWhileBothSwitchesAreOnAndTheHostAllows)
{
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::isShowLabelsyncPage), (QJsonObject{{"callStatus", "ok"}, {"isShow", 1}}));
}

TEST_F(PageApi, PageSwitchOffHidesThePage)
{
    setPluginSetting("label_sync_page", false);
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::isShowLabelsyncPage).value("isShow"), 0);
}

TEST_F(PageApi, HostFeatureHidesThePage)
{
    plx::config::setValue("host/features", "0x40000");
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::isShowLabelsyncPage).value("isShow"), 0);
}

TEST_F(PageApi, LabelWaitIsReadOncePerProcess)
{
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::queryObtainLabelTimeout),
              (QJsonObject{{"callStatus", "ok"}, {"timeout", 3000}}));
    setPluginSetting("obtain_label_timeout", 10);
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::queryObtainLabelTimeout).value("timeout"), 3000);
}

TEST_F(PageApi, HeldOfflineLockMeansOffline)
{
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::network), (QJsonObject{{"callStatus", "ok"}, {"isOnline", 1}}));
    QDir().mkpath(plx::dirs::dedivoHome() + "/run");
    QLockFile offline(plx::dirs::dedivoHome() + "/run/qor-offline.lock");
    ASSERT_TRUE(offline.tryLock());
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::network).value("isOnline"), 0);
    offline.unlock();
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::network).value("isOnline"), 1);
}

TEST_F(PageApi, OpeningATagClosesThePageEvenForAnUnknownDevice)
{
    QSignalSpy closes(&handler, &KLabelSyncJSApiHandler::queryClose);
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::openSoftbussDeviceTag, {{"deviceId", "D9"}, {"fileid", "F"}}),
              (QJsonObject{{"callStatus", "ok"}}));
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(PageApi, WithoutAWorkAreaOfflineDeviceAnswersNothing)
{
    call(&KLabelSyncJSApiHandler::offlineDevice, {{"deviceId", "D2"}});
    EXPECT_TRUE(last.isNull());
    EXPECT_TRUE(application.cloud->calls.empty());
}

TEST_F(PageApi, StorageAndLatestTagAnswers)
{
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::getStorageSize), (QJsonObject{{"callStatus", "error"}, {"errCode", 1}}))
        << "nobody is signed in";
    EXPECT_EQ(call(&KLabelSyncJSApiHandler::getCloudStorage), (QJsonObject{{"totalSize", ""}, {"usedSize", ""}}));
    call(&KLabelSyncJSApiHandler::getLastestActivateTagInfo);
    EXPECT_EQ(last["callStatus"].asString(), "success");
    EXPECT_EQ(last["deviceId"].asString(), "");
    EXPECT_TRUE(last["fileId"].isString());
}

} // namespace
