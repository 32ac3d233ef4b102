#include "labelsync/work_area_label_sync.h"

#include "host/uikit/with_application.h"
#include "softbus/recording_cloud.h"
#include "support/recorded_lines.h"

#include "runtime/config.h"
#include "uikit/account_sdk.h"
#include "uikit/dc_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

using Result = qor::lumo::LumoIpcResult;

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject device(const QString& id, int status = 1, const QString& name = "Phone")
{
    return {{"identify_info",
             QJsonObject{{"app_id", "qor-dedivo"}, {"user_id", "u1"}, {"device_id", id}, {"device_name", name}}},
            {"status", status}};
}

QString deviceList(const QJsonArray& devices, const QString& msg = "success")
{
    return compact({{"code", 0}, {"msg", msg}, {"data", QJsonObject{{"devices", devices}}}});
}

/// A "fileLabelMessageNotice" broadcast of `cmd` from `deviceId`, its data in Base64 as the service sends it.
QString labelBroadcast(const QString& key, const QString& deviceId, const QString& cmd, const QJsonObject& body)
{
    const QString data = QString::fromLatin1(QJsonDocument(body).toJson(QJsonDocument::Compact).toBase64());
    return "act=broadcast&" + key + '='
           + compact(
               {{"app_id", "qor-dedivo"}, {"user_id", "u1"}, {"device_id", deviceId}, {"cmd", cmd}, {"data", data}});
}

QJsonObject pushOf(const QJsonArray& labels)
{
    return {{"cmd", "push_labels"}, {"data", labels}};
}

QJsonObject label(const QString& fid, double ftype = 2, const QString& format = "writer")
{
    return {{"ftype", ftype}, {"fid", fid}, {"uuid", "writer_1_2"}, {"fname", "a.docx"}, {"fformat", format}};
}

class LabelSync : public WithApplication<RecordingCloudApplication>
{
protected:
    void SetUp() override { application.getAccountSDK()->signIn("u1"); }

    KWorkAreaLabelSync& engine = *KWorkAreaLabelSync::instance();
    RecordingCloudProxy& cloud = *application.cloud;

    QList<KLabelSyncTag> tagsOf(const QString& id) const
    {
        KLabelSyncDevice record;
        return engine.getDevice(id, &record) ? record.tags : QList<KLabelSyncTag>{};
    }

    std::map<std::string, std::string> arguments(size_t call) const { return cloud.calls.at(call).argument.argMap; }
};

TEST_F(LabelSync, PushedLabelsBecomeTheDevicesTags)
{
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1"), device("D2")}));
    engine.init();
    // Capitals in the prefix and the key; Base64 padding keeps its "=".
    const QJsonObject push = pushOf({label("F1"), label("F2", 3, "web")});
    ASSERT_TRUE(QJsonDocument(push).toJson(QJsonDocument::Compact).toBase64().endsWith('='));
    emit cloud.lumoEventObject()->signal_broadcast(
        labelBroadcast("FILELABELMESSAGENOTICE", "D1", "PUSH_LABELS", push).replace("act=broadcast", "ACT=BROADCAST"));

    const QList<KLabelSyncTag> tags = tagsOf("D1");
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].fileId, "F1");
    EXPECT_EQ(tags[0].type, "pageQor");
    EXPECT_EQ(tags[0].ftype, "2");
    EXPECT_EQ(tags[1].type, "pageBrowser");
    EXPECT_EQ(tags[1].suffix, "url");
    EXPECT_NE(tags[0].tagId, tags[1].tagId);
    EXPECT_TRUE(tagsOf("D2").isEmpty());
    EXPECT_EQ(engine.getFileTagCount("f1"), 1);

    // A push from a device nobody listed, and one that does not read, change nothing.
    emit cloud.lumoEventObject()->signal_broadcast(labelBroadcast("fileLabelMessageNotice", "D9", "push_labels", push));
    emit cloud.lumoEventObject()->signal_broadcast(
        labelBroadcast("fileLabelMessageNotice", "D1", "push_labels", QJsonObject{{"cmd", "push_labels"}}));
    EXPECT_EQ(tagsOf("D1").size(), 2);
    EXPECT_FALSE(engine.getDevice("D9", nullptr));

    emit cloud.lumoEventObject()->signal_broadcast(
        labelBroadcast("fileLabelMessageNotice", "D1", "push_labels", pushOf({})));
    EXPECT_TRUE(tagsOf("D1").isEmpty()) << "an empty push empties the tags";
}

// A device's status query, in any letter case, reaches the relay bubbles, which keep that document's status.
TEST_F(LabelSync, FileStatusQueryReachesTheRelayBubbles)
{
    const QString query = compact(
        {{"cmd", "get_file_status"}, {"data", QJsonObject{{"ftype", 2}, {"fid", "F1"}, {"uuid", "writer_1_2"}}}});
    EXPECT_TRUE(engine.onFileLabelMessageNotice(compact({{"app_id", "qor-dedivo"},
                                                         {"user_id", "u1"},
                                                         {"device_id", "D1"},
                                                         {"cmd", "GET_FILE_STATUS"},
                                                         {"data", query}})));
    EXPECT_EQ(logLinesWith("KVelkaRelayBubbleMgr::cacheQueryFileStatus: fileType 2").size(), 1);
}

TEST_F(LabelSync, BadgeCountsTheTagsOfAllDevicesAndStartsAgainAfterASignOut)
{
    plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", true);
    QSignalSpy totals(&engine, &KWorkAreaLabelSync::sigTotalTagsCountChanged);
    const auto push = [&](const QJsonArray& labels) {
        engine.pushSoftbussDeviceTags({"qor-dedivo", "u1", "D1", "push_labels",
                                       QString::fromLatin1(QJsonDocument(pushOf(labels)).toJson().toBase64())});
    };
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1")}));
    push({label("F1"), label("F2")});
    push({label("F3"), label("F4")});
    ASSERT_EQ(totals.size(), 1) << "the same total is not announced again";
    EXPECT_EQ(totals[0][0], 2);

    engine.clearDevices();
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1")}));
    push({label("F1"), label("F2")});
    ASSERT_EQ(totals.size(), 2) << "the next user's tags are announced";
    EXPECT_EQ(totals[1][0], 2);
}

TEST_F(LabelSync, BroadcastsWithoutItemsOrValuesReachNothing)
{
    EXPECT_FALSE(engine.onNotifyBroadcast("act=broadcast&"));
    EXPECT_FALSE(engine.onNotifyBroadcast("act=other&fileLabelMessageNotice=x"));
    EXPECT_TRUE(engine.onNotifyBroadcast("act=broadcast&fileLabelMessageNotice=&fileLabelDeviceStatus"));
}

TEST_F(LabelSync, DeviceListReplacesTheDevicesAndTheirTags)
{
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1"), device("D3")}));
    engine.pushSoftbussDeviceTags({"qor-dedivo", "u1", "D1", "push_labels",
                                   QString::fromLatin1(QJsonDocument(pushOf({label("F")})).toJson().toBase64())});
    ASSERT_EQ(tagsOf("D1").size(), 1);

    engine.getSoftBussDeviceListCallBack(deviceList({device("D1"), device("D2"), device(KDcInfoCDetail::getHdid3())}));
    EXPECT_THAT(engine.getDevices().keys(), testing::UnorderedElementsAre("D1", "D2", KDcInfoCDetail::getHdid3()));
    EXPECT_TRUE(tagsOf("D1").isEmpty());
    KLabelSyncDevice self;
    ASSERT_TRUE(engine.getDevice(KDcInfoCDetail::getHdid3(), &self));
    EXPECT_TRUE(self.isLocal);

    engine.getSoftBussDeviceListCallBack(deviceList({device("D1")}, "failed"));
    EXPECT_TRUE(engine.getDevices().isEmpty());
}

TEST_F(LabelSync, DeviceStatusRepliesChangeOneDevice)
{
    const QString self = KDcInfoCDetail::getHdid3();
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1"), device(self)}));
    const auto info = [](const QJsonObject& data) {
        return compact({{"code", 0}, {"msg", "Success"}, {"data", data}});
    };
    engine.pushSoftbussDeviceTags({"qor-dedivo", "u1", "D1", "push_labels",
                                   QString::fromLatin1(QJsonDocument(pushOf({label("F")})).toJson().toBase64())});

    engine.getSoftBussDeviceInfoCallBack(info(device("D1", 2, "Renamed")));
    KLabelSyncDevice record;
    ASSERT_TRUE(engine.getDevice("D1", &record));
    EXPECT_EQ(record.status, 2);
    EXPECT_EQ(record.deviceName, "Renamed");
    EXPECT_TRUE(record.tags.isEmpty());

    engine.getSoftBussDeviceInfoCallBack(info(device(self, 1)));
    ASSERT_TRUE(engine.getDevice(self, &record));
    EXPECT_TRUE(record.isLocal) << "this PC stays local after a notice of its own";
    EXPECT_TRUE(cloud.calls.empty()) << "no page shows the devices, so nobody is asked for labels";

    engine.getSoftBussDeviceInfoCallBack(info(device("D1", 3)));
    engine.getSoftBussDeviceInfoCallBack(info(device("D7", 3)));
    EXPECT_THAT(engine.getDevices().keys(), testing::ElementsAre(self));
}

TEST_F(LabelSync, OpeningAPanelAsksEveryDeviceForItsLabels)
{
    engine.sendPanelOpenStatus();
    engine.sendPanelCloseStatus();
    ASSERT_EQ(cloud.calls.size(), 2u);
    EXPECT_EQ(cloud.calls[0].argument.method, "sendFileLabelOnlineMsg");
    EXPECT_EQ(arguments(0), (std::map<std::string, std::string>{{"app_id", "qor-dedivo"},
                                                                {"user_id", "u1"},
                                                                {"device_id", ""},
                                                                {"data", R"({"cmd":"get_labels"})"},
                                                                {"check_online_device_count", "true"}}));
    EXPECT_EQ(arguments(1).at("data"), R"({"cmd":"stop_sync_label"})");
    cloud.answer(0, true, RecordingCloudProxy::result(0));
    cloud.answer(1, false);
    EXPECT_FALSE(engine.getSoftbussDeviceTags("D1")) << "no page shows the devices";
}

TEST_F(LabelSync, RenameShowsTheNewNameAndGivesTheOldOneBackWhenItFails)
{
    engine.getSoftBussDeviceListCallBack(deviceList({device("D1", 1, "Old"), device("D2", 1, "Two")}));
    QSignalSpy results(&engine, &KWorkAreaLabelSync::sigNotifyRenameResult);
    const auto nameOf = [&](const QString& id) {
        KLabelSyncDevice record;
        engine.getDevice(id, &record);
        return record.deviceName;
    };

    ASSERT_TRUE(engine.renameSoftbussDevice("D1", "New"));
    EXPECT_EQ(nameOf("D1"), "New");
    EXPECT_EQ(arguments(0).at("data"), R"({"identify_info":{"app_id":"qor-dedivo","device_id":"D1",)"
                                       R"("device_name":"New","user_id":"u1"},"update_keys":["device_name"]})");
    cloud.answer(0, true, RecordingCloudProxy::result(0, {{"response", R"({"msg":"SUCCESS"})"}}));
    EXPECT_EQ(nameOf("D1"), "New");

    ASSERT_TRUE(engine.renameSoftbussDevice("D2", "Bad"));
    cloud.answer(1, true, RecordingCloudProxy::result(0, {{"response", R"({"msg":"refused"})"}}));
    EXPECT_EQ(nameOf("D2"), "Two");

    ASSERT_TRUE(engine.renameSoftbussDevice("D2", "Lost"));
    cloud.answer(2, true, RecordingCloudProxy::result(0));
    EXPECT_EQ(nameOf("D2"), "Two") << "no response is a failure";

    cloud.refuse = true;
    EXPECT_FALSE(engine.renameSoftbussDevice("D1", "Unsent"));
    EXPECT_EQ(nameOf("D1"), "New");
    EXPECT_FALSE(engine.renameSoftbussDevice("D9", "Unknown"));

    const QList<QVariantList> expected{{"D1", true}, {"D2", false}, {"D2", false}, {"D1", false}};
    EXPECT_EQ(QList<QVariantList>(results.begin(), results.end()), expected);
}

TEST_F(LabelSync, StorageSizesFollowTheLastGoodReply)
{
    QSignalSpy announced(&engine, &KWorkAreaLabelSync::sigNotifyCloudStorageData);
    EXPECT_EQ(engine.getCloudStorageJson(), R"({"totalSize":"","usedSize":""})");
    EXPECT_EQ(engine.getCloudStorage(), (QJsonObject{{"callStatus", "ok"}}));
    qor::lumo::GetStorageInfoResult reply;
    reply.state = 0;
    reply.usedSize = 5;
    reply.totalSize = 1LL << 40;
    engine.onGetCloudStorageCallBack(true, "r", reply);
    reply.state = 7;
    reply.usedSize = 6;
    engine.onGetCloudStorageCallBack(true, "r", reply);
    EXPECT_EQ(engine.getCloudStorageJson(), R"({"totalSize":"1099511627776","usedSize":"5"})");
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced[0][0], R"({"callStatus":"ok","total":1099511627776,"used":5})");
    EXPECT_EQ(announced[1][0], R"({"callStatus":"error","errCode":1})");

    application.getAccountSDK()->signOut();
    EXPECT_EQ(engine.getCloudStorage(), (QJsonObject{{"callStatus", "error"}, {"errCode", 1}}));
    engine.clearCloudStorage();
    EXPECT_EQ(engine.getCloudStorageJson(), R"({"totalSize":"","usedSize":""})");
}

} // namespace
