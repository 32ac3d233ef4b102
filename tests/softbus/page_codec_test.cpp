#include "softbus/protocol/page_codec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace SoftBus::Protocol;

namespace {

QJsonObject page(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

constexpr auto kDevicePage =
    R"({"ability_info":[{"action":"sync_file_tag","version":2}],)"
    R"("additional_info":{"dsc_version":3,"roaming_device_id":"r1"},)"
    R"("client_info":{"channel":"ch","type":"pc","version":"1.0"},"ext":"",)"
    R"("identify_info":{"app_id":"qor","device_id":"d1","device_name":"Ноутбук","user_id":"u1"},)"
    R"("last_modified_time":1700000000999,"net_info":{"ip":"10.0.0.2","port":7,"ports":[7,8],"type":"lan"},)"
    R"("os_info":{"branch":"Acme","brand":"Acme","level":"12","type":"linux"},"register_time":1700000000123,"status":2})";

} // namespace

TEST(PageCodec, ReadsADeviceAndWritesItBackKeyForKey)
{
    DeviceInfo device;
    ASSERT_TRUE(readDeviceInfo(page(kDevicePage), device));
    EXPECT_EQ(device.identify_info.device_name, QString::fromUtf8("Ноутбук"));
    EXPECT_EQ(device.net_info.ports, QList<qint32>({7, 8}));
    EXPECT_EQ(device.last_modified_time, 1700000000999u);
    EXPECT_EQ(text(writeDeviceInfo(device)), kDevicePage);
}

TEST(PageCodec, TakesOnlyValuesOfTheExpectedType)
{
    IdentifyInfo identify;
    EXPECT_TRUE(readIdentifyInfo(page(R"({"app_id":"a","user_id":"u","device_id":"d"})"), identify));
    EXPECT_EQ(identify.device_name, "");
    identify = {};
    EXPECT_FALSE(readIdentifyInfo(page(R"({"app_id":"a","user_id":"u","device_id":5})"), identify));
    EXPECT_EQ(identify.user_id, "u") << "what was read before the failing key stays";

    Operation operation;
    EXPECT_FALSE(readOperation(page(R"({"type":"2","ability":3})"), operation));
    EXPECT_TRUE(readOperation(page(R"({"type":2.9,"ability":-1.5})"), operation));
    EXPECT_EQ(operation, (Operation{2, -1}));

    JsCommunicationContent content;
    ASSERT_TRUE(
        readCommunicationContent(page(R"({"taskId":17,"operation":{"type":1,"ability":4},"body":"{}"})"), content));
    EXPECT_EQ(content.taskIdText, "");
    EXPECT_EQ(content.taskId, -1);
    ASSERT_TRUE(readCommunicationContent(page(R"({"taskId":"17","operation":{},"body":"","done":true})"), content));
    EXPECT_EQ(content.taskIdText, "17");
    EXPECT_TRUE(content.done);
    EXPECT_FALSE(readCommunicationContent(page(R"({"operation":{"type":1,"ability":4}})"), content));

    NetInfo net;
    ASSERT_TRUE(readNetInfo(page(R"({"type":"lan","ip":"","ports":[1,"x",3.7,null]})"), net));
    EXPECT_EQ(net.ports, QList<qint32>({1, 0, 3, 0}));

    SendMsgReq request;
    EXPECT_TRUE(readSendMsgReq(page(R"({"targets":[5,{}],"body":{"action":"a","version":1,"content":"c"}})"), request));
    EXPECT_EQ(request.targets.size(), 2) << "an element that is no object reads as an empty device";
    EXPECT_EQ(request.body.action, "a");
    EXPECT_FALSE(readSendMsgReq(page(R"({"targets":[]})"), request));

    DeviceStatus status;
    EXPECT_TRUE(readDeviceStatus(page(R"({"identify_info":{},"type":2.7,"update_keys":["name",1]})"), status));
    EXPECT_EQ(status.type, 2);
    EXPECT_EQ(status.update_keys, QStringList({"name", ""}));
    EXPECT_FALSE(readDeviceStatus(page(R"({"identify_info":{},"update_keys":[]})"), status));
}

TEST(PageCodec, ClampsANumberOutsideItsField)
{
    Operation operation;
    ASSERT_TRUE(readOperation(page(R"({"type":1e12,"ability":-1e12})"), operation));
    EXPECT_EQ(operation.type, std::numeric_limits<qint32>::max());
    EXPECT_EQ(operation.ability, std::numeric_limits<qint32>::min());

    HandleMsgReq handle;
    ASSERT_TRUE(
        readHandleMsgReq(page(R"({"cur":-5,"lastCur":1e30,"handleStatus":18446744073709551615,"queue":"q"})"), handle));
    EXPECT_EQ(handle.cur, 0u);
    EXPECT_EQ(handle.lastCur, std::numeric_limits<quint64>::max());
    EXPECT_EQ(handle.handleStatus, std::numeric_limits<quint64>::max());

    DiscoverServiceReq discover;
    ASSERT_TRUE(readDiscoverServiceReq(page(R"({"name":"n","type":3,"id":9.5,"operation":4294967297})"), discover));
    EXPECT_EQ(discover.id, 9u);
    EXPECT_EQ(discover.operation, std::numeric_limits<qint32>::max());

    NetInfo net;
    ASSERT_TRUE(readNetInfo(page(R"({"type":"","ip":"","port":-3e9,"ports":[3e9]})"), net));
    EXPECT_EQ(net.port, std::numeric_limits<qint32>::min());
    EXPECT_EQ(net.ports, QList<qint32>({std::numeric_limits<qint32>::max()}));
}

TEST(PageCodec, WritesMessagesAndTasksWithTheirPeersKeys)
{
    KMsg message;
    message.client_id = 9007199254740993ULL;
    message.msg_id = 2;
    message.from = {"a", "u", "d1", "PC"};
    message.to = {"a", "u", "d2", ""};
    message.body = {"hello", 1, "hi"};
    message.milli_rec_time = 123;
    message.channel_source = 2;
    EXPECT_EQ(
        text(writeKMsg(message)),
        R"({"body":{"action":"hello","content":"hi","version":1},"channel_source":2,"client_id":9007199254740992,)"
        R"("from":{"app_id":"a","device_id":"d1","device_name":"PC","user_id":"u"},"handle_status":0,"ip":"",)"
        R"("msg_id":2,"port":0,"receive_time":0,"seq_id":0,)"
        R"("to":{"app_id":"a","device_id":"d2","device_name":"","user_id":"u"},"view":0})");

    OfflineMsg offline;
    offline.x_report = 4;
    EXPECT_EQ(writeOfflineMsg(offline).value("X-report").toInt(), 4);

    KFileTaskInfo task;
    EXPECT_EQ(text(writeFileTaskInfo(task)).substr(0, 60),
              R"({"currentOffet":0,"fileId":"","filePath":"","fileResult":-1,)");

    JsCommunicationContent content;
    content.taskId = 5;
    content.taskIdText = "9223372036854775807";
    content.operation = {1, 6};
    EXPECT_EQ(
        text(writeCommunicationContent(content)),
        R"({"body":"","channelType":0,"done":false,"operation":{"ability":6,"type":1},"taskId":"9223372036854775807"})");

    EXPECT_EQ(text(writeNoticeStatus({{{{"a", "u", "d", "n"}, 2, {"status"}}}})),
              R"({"devices":[{"identify_info":{"app_id":"a","device_id":"d","device_name":"n","user_id":"u"},)"
              R"("type":2,"update_keys":["status"]}]})");
    EXPECT_EQ(text(writeDeviceListResponse({0, "ok", {}})), R"({"code":0,"data":{"devices":[]},"msg":"ok"})");
    EXPECT_EQ(text(writeAckProcess({7, {0, "done"}})), R"({"client_id":7,"status_info":{"code":0,"msg":"done"}})");
}

TEST(PageCodec, FieldGettersAndWritersWorkOnOneKey)
{
    QList<DeviceInfo> devices;
    const QJsonObject listed = page(R"({"targets":[{"status":3},7]})");
    ASSERT_TRUE(getValue(listed, devices, "targets", true));
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].status, 0) << "a device without its required keys stops at the first";
    EXPECT_FALSE(getValue(listed, devices, "missing", true));
    EXPECT_TRUE(getValue(listed, devices, "missing", false));
    EXPECT_EQ(devices.size(), 2);

    std::string title;
    EXPECT_TRUE(getValue(page(R"({"title":"标题"})"), title, "title", true));
    EXPECT_EQ(title, "标题");
    EXPECT_FALSE(getValue(page(R"({"title":1})"), title, "title", true));

    QJsonObject object{{"status_info", "replaced"}, {"kept", 1}};
    setValue(object, StatusInfo{}, "status_info", true);
    setValue(object, OsInfo{"linux", "12", "Acme"}, "os_info", false);
    setValue(object, QList<Identify>{{"a", "u", "d"}}, "invalid_devices", false);
    setValue(object, DeviceInfoList{}, "list", true);
    EXPECT_EQ(text(object), R"({"invalid_devices":[{"app_id":"a","device_id":"d","user_id":"u"}],"kept":1,)"
                            R"("list":{"devices":[]},"os_info":{"branch":"Acme","brand":"Acme","level":"12",)"
                            R"("type":"linux"},"status_info":{"code":-1,"msg":""}})");
}
