#include "labelsync/label_sync_js_api_handler.h"

#include "frame_with_cloud.h"

#include "uikit/web_view_js_context.h"

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject answerOf(KxWebViewJSContext& context)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(context.result()["result"].asString())).object();
}

class OfflineDevice : public FrameWithCloud
{
protected:
    KLabelSyncJSApiHandler handler{nullptr, nullptr};

    QJsonObject offline(const QString& deviceId)
    {
        KxWebViewJSContext context("offlineDevice",
                                   QJsonObject{{"appId", "qor-dedivo"}, {"userId", "u1"}, {"deviceId", deviceId}});
        handler.offlineDevice(context);
        return answerOf(context);
    }

    size_t callCount() { return cloud().calls.size(); }
};

TEST_F(OfflineDevice, ConfirmedDeviceIsForcedOfflineThenLoggedOut)
{
    const size_t before = callCount();
    DialogAnswer confirm([](QDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(offline("D2"), (QJsonObject{{"callStatus", "ok"}, {"result", "ok"}}));
    const std::vector<std::map<std::string, std::string>> forced = callsOf("forceOfflineSoftBussDevice");
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0],
              (std::map<std::string, std::string>{{"app_id", "qor-dedivo"}, {"device_id", "D2"}, {"user_id", "u1"}}));
    ASSERT_EQ(callCount(), before + 1);

    // A failed reply keeps the request, so that a later reply under its id still logs the device out.
    cloud().answer(before, true, RecordingCloudProxy::result(5));
    EXPECT_TRUE(callsOf("logoutRemoteDevice").empty());
    cloud().answer(before, true, RecordingCloudProxy::result(0));
    cloud().answer(before, true, RecordingCloudProxy::result(0));
    const auto logouts = callsOf("logoutRemoteDevice");
    ASSERT_EQ(logouts.size(), 1u) << "the request is taken by its first good reply";
    EXPECT_EQ(logouts[0], (std::map<std::string, std::string>{{"device_id", "D2"}, {"src", "softBuss"}}));
}

TEST_F(OfflineDevice, CancelledOrVanishedDialogSendsNothing)
{
    const size_t before = callCount();
    {
        DialogAnswer cancel([](QDialog* dialog) { dialog->reject(); });
        EXPECT_EQ(offline("D2"), (QJsonObject{{"callStatus", "ok"}, {"result", "cancel"}}));
    }
    {
        DialogAnswer destroy([](QDialog* dialog) { delete dialog; });
        EXPECT_EQ(offline("D2"), (QJsonObject{{"callStatus", "ok"}, {"result", "cancel"}}));
    }
    EXPECT_EQ(callCount(), before);
}

} // namespace
