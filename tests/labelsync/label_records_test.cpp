#include "labelsync/label_sync_records.h"
#include "labelsync/work_area_label_sync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(LabelRecords, DeviceReadsEveryFieldAndToleratesWrongKinds)
{
    KLabelSyncDevice device;
    ASSERT_TRUE(KWorkAreaLabelSync::parseDevice(object(R"({"status": 1, "register_time": 12, "last_modified_time": 2.5,
                   "identify_info": {"app_id": "a", "user_id": "u", "device_id": "D1", "device_name": "Phone"},
                   "client_info": {"type": "mobile"}, "os_info": {"type": 3},
                   "ability_info": [{"action": "sync_file_tag", "version": 1}, "x",
                                    {"action": "sync_file_tag", "version": 2}],
                   "ext": "{\"roaming_device_uuid\": \"R\"}"})"),
                                                &device));
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.registerTime, 12);
    EXPECT_EQ(device.lastModifiedTime, 0) << "not a whole number";
    EXPECT_EQ(device.deviceId, "D1");
    EXPECT_EQ(device.deviceName, "Phone");
    EXPECT_EQ(device.deviceType, "mobile");
    EXPECT_EQ(device.osType, "") << "a number is no text";
    EXPECT_EQ(device.abilities.value("sync_file_tag"), 2) << "the later entry wins";
    EXPECT_EQ(device.roamingDeviceUuid, "R");
    EXPECT_FALSE(KWorkAreaLabelSync::parseDevice({}, nullptr));
}

TEST(LabelRecords, LabelMessageNeedsEveryText)
{
    KFileLabelMessage message;
    EXPECT_TRUE(readFileLabelMessage(
        message, object(R"({"app_id": "a", "user_id": "u", "device_id": "d", "cmd": "c", "data": "x"})")));
    EXPECT_EQ(message.device_id, "d");
    EXPECT_EQ(message.data, "x");
    EXPECT_FALSE(readFileLabelMessage(message, object(R"({"app_id": "a", "user_id": "u", "device_id": "d",
                                                            "cmd": "c", "data": {}})")));
    EXPECT_FALSE(readFileLabelMessage(message, object(R"({"app_id": "a", "user_id": 1, "device_id": "d",
                                                            "cmd": "c", "data": "x"})")));
}

TEST(LabelRecords, PushKeepsOnlyWholeLabels)
{
    KPushLabelsMessage push;
    ASSERT_TRUE(readPushLabels(push, object(R"({"cmd": "push_labels", "data": [
        {"ftype": 2, "fid": "F", "uuid": "U", "fname": "a.docx", "fformat": "writer"},
        {"ftype": "2", "fid": "F", "uuid": "U", "fname": "b", "fformat": "writer"},
        {"ftype": 1, "uuid": "V", "fname": "c"},
        {"ftype": 3, "fname": "d", "fformat": "web"}]})")));
    ASSERT_EQ(push.data.size(), 2);
    EXPECT_EQ(push.data[0].type, 2);
    EXPECT_EQ(push.data[0].fileId, "F");
    EXPECT_EQ(push.data[0].name, "a.docx");
    EXPECT_EQ(push.data[1].fileId, "") << "an absent id reads as empty";
    EXPECT_FALSE(readPushLabels(push, object(R"({"cmd": "push_labels", "data": {}})")));
    EXPECT_FALSE(readPushLabels(push, object(R"({"data": []})")));
}

TEST(LabelRecords, FormatWordsGiveThePageTypeAndSuffix)
{
    const struct
    {
        const char* word;
        const char* type;
        const char* suffix;
    } cases[] = {{"writer", "pageQor", "qor"},
                 {"VEK", "pageVek", "vek"},
                 {"ppt", "pageDax", "pptx"},
                 {"pdf", "pagePdf", "pdf"},
                 {"Ofd", "pageOfd", "ofd"},
                 {"web", "pageBrowser", "url"},
                 {"", "invalidWidgetType", "invalidSuffix"},
                 {"image", "invalidWidgetType", "invalidSuffix"}};
    for (const auto& entry : cases) {
        QString type;
        QString suffix;
        KWorkAreaLabelSync::convertFileFormat(entry.word, &type, &suffix);
        EXPECT_EQ(type, entry.type) << entry.word;
        EXPECT_EQ(suffix, entry.suffix) << entry.word;
    }
}

TEST(LabelRecords, PageTextListsTagsOfOtherDevicesOnly)
{
    KLabelSyncDevice local;
    local.deviceId = "L";
    local.isLocal = true;
    local.tags.append(KLabelSyncTag{});
    KLabelSyncDevice phone;
    phone.deviceId = "P";
    phone.status = 2;
    KLabelSyncTag tag;
    tag.fileId = "F";
    tag.ftype = "2";
    phone.tags.append(tag);
    const QJsonObject page =
        QJsonDocument::fromJson(KWorkAreaLabelSync::devicesToJson({local, phone}, 3).toUtf8()).object();
    EXPECT_EQ(page.value("callStatus"), "ok");
    EXPECT_EQ(page.value("dataType"), 3);
    const QJsonArray data = page.value("data").toArray();
    ASSERT_EQ(data.size(), 2);
    EXPECT_FALSE(data[0].toObject().contains("Tags"));
    EXPECT_EQ(data[0].toObject().value("is_Local"), true);
    EXPECT_EQ(data[1].toObject().value("Tags").toArray().at(0).toObject().value("fileId"), "F");
    EXPECT_EQ(data[1].toObject().value("status"), 2);
}

TEST(LabelRecords, CloudTextsKeepEmbeddedZeros)
{
    const std::string bytes = qStringToStdString(QString("a") + QChar(0) + QString::fromUtf8("\xe6\x96\x87"));
    EXPECT_EQ(bytes, std::string("a\0\xe6\x96\x87", 5));
}

TEST(LabelRecords, RelayNameLosesTheMarkerOfItsSuffixOnly)
{
    EXPECT_EQ(KWorkAreaLabelSync::getRelayFileName("report.docx(Encrypted)"), "report.docx");
    EXPECT_EQ(KWorkAreaLabelSync::getRelayFileName("report(BackupFile).docx"), "report(BackupFile).docx");
    EXPECT_EQ(KWorkAreaLabelSync::getRelayFileName("plain"), "plain");
}

} // namespace
