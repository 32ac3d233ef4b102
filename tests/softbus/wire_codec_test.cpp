#include "softbus/protocol/wire_codec.h"

#include <gtest/gtest.h>
#include <json/json.h>

using namespace SoftBus::Protocol;

namespace {

// One device as the bus writes it, every key present; the members are in byte order, as the writer puts them.
constexpr auto kDeviceText =
    R"({"ability_info":[{"action":"sync_file_tag","version":2}],)"
    R"("additional_info":{"dsc_version":3,"roaming_device_id":"r1"},)"
    R"("client_info":{"channel":"ch","type":"pc","version":"1.0"},"ext":"{\"roaming_device_uuid\":\"u\"}",)"
    R"("identify_info":{"app_id":"qor","device_id":"d1","device_name":"Ноутбук 书房","user_id":"u1"},)"
    R"("last_modified_time":18446744073709551615,"net_info":{"ip":"10.0.0.2","port":7,"ports":[7,8],"type":"lan"},)"
    R"("os_info":{"branch":"Acme","brand":"Acme","level":"12","type":"linux"},"register_time":1700000000123,"status":1})";

DeviceInfo sampleDevice()
{
    DeviceInfo device;
    device.identify_info = {"qor", "u1", "d1", QString::fromUtf8("Ноутбук 书房")};
    device.ability_info = {{"sync_file_tag", 2}};
    device.client_info = {"1.0", "ch", "pc"};
    device.additional_info = {"r1", 3};
    device.ext = R"({"roaming_device_uuid":"u"})";
    device.os_info = {"linux", "12", "Acme"};
    device.net_info = {"lan", "10.0.0.2", 7, {7, 8}};
    device.status = 1;
    device.register_time = 1700000000123;
    device.last_modified_time = 18446744073709551615ULL;
    return device;
}

std::string deviceReply(const std::string& data)
{
    return R"({"code":0,"msg":"success","data":)" + data + "}";
}

} // namespace

TEST(WireCodec, WritesCompactUtf8TextInKeyOrder)
{
    EXPECT_EQ(identifyToJson({"a", "b", "c"}), R"({"app_id":"a","device_id":"c","user_id":"b"})");
    EXPECT_EQ(deviceResponseToJson({0, "success", sampleDevice()}).toStdString(),
              R"({"code":0,"data":)" + std::string(kDeviceText) + R"(,"msg":"success"})");
    EXPECT_EQ(discoverServiceReqToJson({"printer", 2, 0, 18446744073709551615ULL}),
              R"({"id":18446744073709551615,"name":"printer","operation":0,"type":2})");
    EXPECT_EQ(deviceListFilterToJson({1, 0, {}}), R"({"ability":0,"app_id":"","status":1})");
    EXPECT_EQ(renameDeviceReqToJson({{"a", "u", "d"}, QString::fromUtf8("Кухня")}),
              R"({"device":{"app_id":"a","device_id":"d","user_id":"u"},"name":"Кухня"})");
    EXPECT_EQ(actionToJson("file_task"), R"({"action":"file_task"})");
}

TEST(WireCodec, WritesEmptyListsAsArrays)
{
    EXPECT_EQ(recoverTaskReqToJson({"o1", true, "d", "h", {}}),
              R"({"deviceId":"d","host":"h","isSender":true,"ownerId":"o1","ports":[]})");
    EXPECT_EQ(deviceListResponseToJson({0, "ok", {}}).toStdString(), R"({"code":0,"data":{"devices":[]},"msg":"ok"})");
    EXPECT_EQ(pingNearFieldReqToJson({{}, 5}).toStdString(), R"({"devices":[],"timeout":5})");
}

TEST(WireCodec, ObjectAndFieldWritersFillTheGivenObjectAndKeepItsOtherMembers)
{
    Json::Value device(Json::objectValue);
    device["kept"] = 1;
    device["ext"] = "replaced";
    writeDeviceInfo(sampleDevice(), device);
    std::string expected = kDeviceText;
    expected.insert(expected.find(R"("last_modified_time")"), R"("kept":1,)");
    EXPECT_EQ(writeJsonText(device), expected);

    SendMsgReq request;
    request.body = {"a", 1, "c"};
    request.sys_notify_info = {"cmd", "t", "e", "标题", "b"};
    request.routeType = 2;
    request.fileTransferEncrypt = true;
    request.sendMode = 3;
    request.operation = 4;
    request.filePath = "/tmp/f";
    Json::Value message(Json::objectValue);
    writeSendMsgReq(request, message);
    EXPECT_EQ(writeJsonText(message),
              R"({"body":{"action":"a","content":"c","version":1},"filePath":"/tmp/f","fileTransferEncrypt":true,)"
              R"("operation":4,"routeType":2,"sendMode":3,)"
              R"("sys_notify_info":{"body":"b","cmd":"cmd","ext":"e","target_type":"t","title":"标题"},"targets":[]})");

    Json::Value fields(Json::objectValue);
    fields["n"] = "text";
    setValues(fields, qint32(-5), "n", true, quint64(18446744073709551615ULL), "big", false,
              OsInfo{"linux", "12", "Acme"}, "os", false, QList<qint32>{}, "ports", true);
    EXPECT_EQ(writeJsonText(fields),
              R"({"big":18446744073709551615,"n":-5,)"
              R"("os":{"branch":"Acme","brand":"Acme","level":"12","type":"linux"},"ports":[]})");
    EXPECT_EQ(writeJsonText(abilityListToJson({{"x", 1}, {"y", 2}})),
              R"([{"action":"x","version":1},{"action":"y","version":2}])");
}

TEST(WireCodec, ReadsEveryKeyOfADevice)
{
    DeviceResponse<DeviceInfo> reply;
    ASSERT_TRUE(deviceResponseFromJson(QString::fromStdString(deviceReply(kDeviceText)), reply));
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.msg, "success");
    EXPECT_EQ(deviceResponseToJson(reply), deviceResponseToJson({0, "success", sampleDevice()}));
}

TEST(WireCodec, ReadsAPartialDeviceAsFarAsItGoes)
{
    DeviceResponse<DeviceInfo> reply;
    ASSERT_TRUE(deviceResponseFromJson(
        R"({"code":0,"msg":"ok","data":{"identify_info":{"app_id":"a","user_id":"u","device_id":"d"},"status":1}})",
        reply));
    EXPECT_EQ(reply.data.identify_info.device_id, "d");
    EXPECT_EQ(reply.data.status, 0) << "reading stops at the first missing key";

    ASSERT_TRUE(deviceResponseFromJson(R"({"code":0,"msg":"ok"})", reply = {}));
    EXPECT_EQ(reply.data.identify_info.device_id, "");
}

TEST(WireCodec, TakesOnlyWholeNumbersThatFitTheirField)
{
    struct Case
    {
        const char* text;
        bool readable;
        qint32 code;
    };
    const Case cases[] = {
        {R"({"code":7,"msg":""})", true, 7},
        {R"({"code":1.0,"msg":""})", true, 1},
        {R"({"code":-2147483648,"msg":""})", true, -2147483648},
        {R"({"code":1.5,"msg":""})", false, -1},
        {R"({"code":"1","msg":""})", false, -1},
        {R"({"code":2147483648,"msg":""})", false, -1},
        {R"({"code":0})", false, 0},
        {R"({"code":0,"msg":"","data":{"identify_info":{},"ability_info":[],"client_info":{},)"
         R"("additional_info":{},"ext":"","os_info":{},"net_info":{},"status":0,"register_time":-1}})",
         false, 0},
        {R"(/* a comment */ {"code":3, // and another
            "msg":""})",
         true, 3},
        {R"([{"code":0,"msg":""}])", false, -1},
        {R"({"code":0,"msg":"")", false, -1},
        {"", false, -1},
    };
    for (const Case& c : cases) {
        DeviceResponse<DeviceInfo> reply;
        EXPECT_EQ(deviceResponseFromJson(c.text, reply), c.readable) << c.text;
        EXPECT_EQ(reply.code, c.code) << c.text;
    }
}

TEST(WireCodec, CodesKeepTheirLowBitsWithoutARangeCheck)
{
    const QString task =
        R"({"ip":"1.2.3.4","port":9,"ownerId":"o","fileId":"f","taskId":9007199254740993,)"
        R"("filePath":"/tmp/a b.txt","fileSize":12,"currentOffet":6,"time":1700000000,)"
        R"("taskType":4294967298,"fileResult":-1,"fileStatus":3,)"
        R"("msg":{"from":{"app_id":"a","user_id":"u","device_id":"d1"},)"
        R"("to":{"app_id":"a","user_id":"u","device_id":"d2"},)"
        R"("body":{"action":"file","version":1,"content":"x"},"channel_source":2,"milli_rec_time":5}})";
    KFileTaskInfo info;
    ASSERT_TRUE(fileTaskInfoFromJson(task, info));
    EXPECT_EQ(info.taskType, 2);
    EXPECT_EQ(info.taskId, 9007199254740993);
    EXPECT_EQ(info.currentOffet, 6);
    EXPECT_EQ(info.fileResult, -1);
    EXPECT_EQ(info.fileStatus, 3);
    EXPECT_EQ(info.msg.channel_source, 2);
    EXPECT_EQ(info.msg.milli_rec_time, 0) << "a task's message has no milliseconds";
    EXPECT_EQ(info.msg.to.device_id, "d2");

    info = {};
    EXPECT_FALSE(fileTaskInfoFromJson(QString(task).replace("4294967298", "9223372036854775808"), info));
}

TEST(WireCodec, ReadsTheBrandUnderEitherKey)
{
    const auto brandOf = [](const char* osInfo) {
        OsInfo os;
        EXPECT_TRUE(readJsonText(osInfo, [&](const Json::Value& root) { return readOsInfo(root, os); }));
        return os.brand;
    };
    EXPECT_EQ(brandOf(R"({"brand":"A","branch":"B"})"), "B");
    EXPECT_EQ(brandOf(R"({"brand":"A"})"), "A");
    EXPECT_EQ(brandOf(R"({"branch":5})"), "");
}

TEST(WireCodec, ReadsListsElementByElement)
{
    QList<KMsg> messages;
    ASSERT_TRUE(msgListFromJson(R"({"msgs":[null]})", messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].msg_id, 0u);
    EXPECT_FALSE(msgListFromJson(R"({"msgs":[1]})", messages));

    messages.clear();
    ASSERT_TRUE(msgListFromJson(R"({"msgs":[{"msg_id":5,"from":{"app_id":"a","user_id":"u","device_id":"d"},)"
                                R"("to":{"app_id":"a","user_id":"u","device_id":"e"},)"
                                R"("body":{"action":"hello","version":1,"content":"Привет"},)"
                                R"("milli_rec_time":1700000000123,"channel_source":3,"receive_time":4294967295}]})",
                                messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].msg_id, 5u);
    EXPECT_EQ(messages[0].body.content, QString::fromUtf8("Привет"));
    EXPECT_EQ(messages[0].milli_rec_time, 1700000000123);
    EXPECT_EQ(messages[0].receive_time, 4294967295u);
    EXPECT_EQ(messages[0].channel_source, 0) << "a notice's entries are read without their channel";

    NoticeStatus notice;
    ASSERT_TRUE(noticeStatusFromJson(R"({"devices":[{"identify_info":{"app_id":"a","user_id":"u","device_id":"d"},)"
                                     R"("type":2,"update_keys":["status",3,true,null]}]})",
                                     notice));
    ASSERT_EQ(notice.devices.size(), 1);
    EXPECT_EQ(notice.devices[0].update_keys, QStringList({"status", "3", "true", ""}));
    EXPECT_FALSE(noticeStatusFromJson(R"({"devices":[{"identify_info":{},"type":2,"update_keys":[{}]}]})", notice));

    PingNearFieldResult ping;
    ASSERT_TRUE(pingNearFieldResultFromJson(R"({"devices":[],"ports":[1,true,null,3.7]})", ping));
    EXPECT_EQ(ping.ports, QList<qint32>({1, 1, 0, 3}));
    EXPECT_FALSE(pingNearFieldResultFromJson(R"({"devices":[],"ports":["x"]})", ping));
}

TEST(WireCodec, IgnoresTheResultOfASubRecord)
{
    AckMsg ack;
    ASSERT_TRUE(ackMsgFromJson(R"({"client_id":1,"status_info":{}})", ack));
    EXPECT_EQ(ack.client_id, 1u);
    EXPECT_EQ(ack.status_info.code, -1);
    EXPECT_FALSE(ackMsgFromJson(R"({"client_id":1,"status_info":[]})", ack));
}

TEST(WireCodec, ReadsSingleValueBodies)
{
    bool flag = false;
    EXPECT_TRUE(onlineFromJson(R"({"online":true})", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(successFromJson(R"({"success":1})", flag));
    quint64 id = 0;
    EXPECT_TRUE(discoverIdFromJson(R"({"discoverId":18446744073709551615})", id));
    EXPECT_EQ(id, 18446744073709551615ULL);
    EXPECT_FALSE(discoverIdFromJson(R"({"discoverId":-1})", id));
}

TEST(Envelope, WritesTheDefaultEnvelopeExactly)
{
    EXPECT_EQ(communicationContentToJson({}),
              R"({"body":"","channelType":0,"done":false,"operation":{"ability":0,"type":0},"taskId":-1})");
    EXPECT_EQ(operationToJson({2, 9}), R"({"ability":9,"type":2})");
}

TEST(Envelope, NeedsAnOperationObjectAndABodyText)
{
    struct Case
    {
        const char* text;
        bool readable;
        qint64 taskId;
        SoftBus::Protocol::Operation operation;
        bool done;
        qint32 channelType;
    };
    const Case cases[] = {
        {R"({"taskId":42,"operation":{"type":2,"ability":3},"body":"{}","done":true,"channelType":1})",
         true,
         42,
         {2, 3},
         true,
         1},
        {"{}", false, -1, {}, false, 0},
        {R"({"operation":[],"body":""})", false, -1, {}, false, 0},
        {R"({"operation":{},"body":{}})", false, -1, {}, false, 0},
        {R"({"taskId":"17","operation":{"type":1,"ability":6},"body":"","done":1})", true, -1, {1, 6}, false, 0},
        {R"({"operation":{"ability":6},"body":""})", true, -1, {0, 0}, false, 0},
        {R"({"operation":{"type":1,"ability":"6"},"body":"","channelType":4294967301})", true, -1, {1, 0}, false, 5},
        {R"(// the bus may comment
            {"operation":{"type":7,"ability":4},"body":"","extra":[1,2]})",
         true,
         -1,
         {7, 4},
         false,
         0},
        {R"({"taskId":9223372036854775808,"operation":{"type":1,"ability":1},"body":""})", false, -1, {1, 1}, false, 0},
    };
    for (const Case& c : cases) {
        Internal::CommunicationContent content;
        EXPECT_EQ(communicationContentFromJson(c.text, content), c.readable) << c.text;
        if (!c.readable)
            continue;
        EXPECT_EQ(content.taskId, c.taskId) << c.text;
        EXPECT_EQ(content.operation, c.operation) << c.text;
        EXPECT_EQ(content.done, c.done) << c.text;
        EXPECT_EQ(content.channelType, c.channelType) << c.text;
    }
}

TEST(Envelope, AnOperationNeedsBothNumbers)
{
    SoftBus::Protocol::Operation operation;
    EXPECT_TRUE(operationFromJson(R"({"type":1,"ability":13})", operation));
    EXPECT_EQ(operation, (SoftBus::Protocol::Operation{1, 13}));
    EXPECT_FALSE(operationFromJson(R"({"type":1})", operation));
    EXPECT_FALSE(operationFromJson(R"({"type":1,"ability":18446744073709551615})", operation));
    EXPECT_FALSE(operationFromJson("not json", operation));
}
