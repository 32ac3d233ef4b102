#include "softbus/business/device_info_service.h"
#include "softbus/business/device_js_handler.h"
#include "softbus/business/operations.h"

#include "device_page.h"

#include <gmock/gmock.h>

#include <thread>

using namespace SoftBus;
using namespace SoftBus::Business;
using SoftBus::Business::JsApiHander::KDeviceJSHandler;
using testing::HasSubstr;

namespace {

QString device(const char* deviceId, const char* name = "PC")
{
    return QString(R"({"identify_info":{"app_id":"qor","user_id":"u1","device_id":"%1","device_name":"%2"},)"
                   R"("ability_info":[],"client_info":{"version":"1","channel":"c","type":"pc"},)"
                   R"("additional_info":{"roaming_device_id":"","dsc_version":0},"ext":"",)"
                   R"("os_info":{"type":"linux","level":"12","brand":"A"},"net_info":{"type":"lan","ip":"10.0.0.9",)"
                   R"("port":7,"ports":[5,6]},"status":1,"register_time":1700000000123,"last_modified_time":2})")
        .arg(deviceId, name);
}

QString deviceReply(const char* deviceId, const char* name = "PC")
{
    return QString(R"({"code":0,"msg":"success","data":%1})").arg(device(deviceId, name));
}

std::string deviceMap(const char* deviceId, const char* name, bool local)
{
    return QString(R"({"client_info":{"channel":"c","type":"pc","version":"1"},)"
                   R"("identify_info":{"app_id":"qor","device_id":"%1","device_name":"%2","user_id":"u1"},)"
                   R"("last_modified_time":2,"local":%3,"net_info":{"ip":"10.0.0.9","ports":[5,6],"type":"lan"},)"
                   R"("os_info":{"brand":"A","level":"12","type":"linux"},"register_time":1700000000123,"status":1})")
        .arg(deviceId, name, local ? "true" : "false")
        .toStdString();
}

class DeviceHandlerPageTest : public DevicePageTest
{
protected:
    void SetUp() override
    {
        DevicePageTest::SetUp();
        serve(handler);
    }

    /// Answers the current-device request that the handler makes after its first one.
    void replyCurrentDevice(size_t index, int code = 0)
    {
        waitForRequests(index + 1);
        EXPECT_EQ(channel->requests()[index].content.operation, Operations::kCurrentDevice);
        channel->reply(index, code, deviceReply("d1", "Here"));
    }

    KDeviceJSHandler* handler =
        new KDeviceJSHandler(std::make_shared<KDeviceInfoService>(&proxy), pageObject, pageObject);
};

} // namespace

TEST_F(DeviceHandlerPageTest, ListsTheDevicesAndMarksTheOneThisProcessRunsOn)
{
    const QString listed = call("getDeviceInfoList");
    waitForRequests(1);
    EXPECT_EQ(channel->requests()[0].content.body, R"({"ability":0,"app_id":"","status":0})");
    std::thread([&] {
        channel->reply(0, 0,
                       QString(R"({"code":0,"msg":"ok","data":{"devices":[%1,%2]}})").arg(device("d1"), device("d2")));
    }).join();
    replyCurrentDevice(1);
    EXPECT_EQ(answer(listed), R"({"data":[)" + deviceMap("d1", "PC", true) + "," + deviceMap("d2", "PC", false)
                                  + R"(],"success":true})");
}

TEST_F(DeviceHandlerPageTest, AFailureOfEitherStageAnswersFailure)
{
    const QString listFails = call("getDeviceInfoList");
    waitForRequests(1);
    channel->reply(0, 9);
    EXPECT_EQ(answer(listFails), R"({"data":[],"success":false})");

    const QString currentFails = call("getDeviceInfoList");
    waitForRequests(2);
    channel->reply(1, 0, QString(R"({"code":0,"msg":"ok","data":{"devices":[%1]}})").arg(device("d1")));
    replyCurrentDevice(2, 9);
    EXPECT_EQ(answer(currentFails), R"({"data":[)" + deviceMap("d1", "PC", false) + R"(],"success":false})");

    const QString current = call("getCurrentDeviceInfo");
    waitForRequests(4);
    channel->reply(3, 5);
    EXPECT_THAT(answer(current), HasSubstr(R"("local":true,)"));
    EXPECT_THAT(answer(current), HasSubstr(R"("success":false})"));
}

TEST_F(DeviceHandlerPageTest, TheCurrentDeviceIsLocalUnderAnyName)
{
    const QString found = call("getDeviceInfo", R"({app_id: "qor", user_id: "u1", device_id: "d1", device_name: "x"})");
    waitForRequests(1);
    EXPECT_EQ(channel->requests()[0].content.body, R"({"app_id":"qor","device_id":"d1","user_id":"u1"})");
    channel->reply(0, 0, deviceReply("d1", "Old name"));
    replyCurrentDevice(1);
    EXPECT_EQ(answer(found), R"({"data":)" + deviceMap("d1", "Old name", true) + R"(,"success":true})");
}

TEST_F(DeviceHandlerPageTest, RenamingAnswersTheIdentityItWasGivenAndDeletingItsOutcomeTwice)
{
    const QString renamed =
        call("renameDevice", R"({app_id: "qor", user_id: "u1", device_id: "d2", device_name: "Кухня"})");
    const QString deleted = call("deleteDeviceInfo", R"({app_id: "qor", user_id: "u1", device_id: "d9"})");
    waitForRequests(2);
    EXPECT_EQ(channel->requests()[0].content.body,
              R"({"device":{"app_id":"qor","device_id":"d2","user_id":"u1"},"name":"Кухня"})");
    channel->reply(0, 0, R"({"code":0,"msg":"ok","data":{"last_modified_time":99}})");
    channel->reply(1, 104, R"({"code":104,"msg":"no such device"})");
    EXPECT_EQ(answer(renamed),
              R"({"data":{"app_id":"qor","device_id":"d2","device_name":"Кухня","user_id":"u1"},"success":true})");
    EXPECT_EQ(answer(deleted), R"({"data":false,"success":false})");
}

TEST_F(DeviceHandlerPageTest, ARequestThatWasNotSentIsAnsweredAtOnce)
{
    channel->sendResult = Error::kNotIssued;
    EXPECT_EQ(answer(call("getDeviceInfoList")), R"({"data":[],"success":false})");
    EXPECT_EQ(answer(call("deleteDeviceInfo", R"({device_id: "d9"})")), R"({"data":false,"success":false})");
}

TEST_F(DeviceHandlerPageTest, OnlineChangesReachEveryListeningCallWithTheQuerysOutcome)
{
    EXPECT_EQ(answer(call("listenCurrentDeviceOnlineChange")), R"({"code":0,"data":null,"success":true})");
    EXPECT_EQ(answer(call("listenCurrentDeviceOnlineChange")), R"({"code":0,"data":null,"success":true})");
    EXPECT_EQ(channel->subscriptionsOf(Operations::kDeviceChange), 1);

    channel->notify(Operations::kDeviceChange, 0, R"({"devices":[]})");
    std::thread([&] { channel->replyToLast(Operations::kDeviceOnline, 0, R"({"online":true})"); }).join();
    EXPECT_EQ(event(0, 2), R"(event.softbus.currentDeviceOnlineChange {"data":{"online":true},"success":true})");
    EXPECT_EQ(event(1, 2), event(0, 2));

    channel->notify(Operations::kDeviceChange, 0, R"({"devices":[]})");
    channel->replyToLast(Operations::kDeviceOnline, 9);
    EXPECT_EQ(event(2, 4), R"(event.softbus.currentDeviceOnlineChange {"data":{"online":false},"success":false})");
}

TEST_F(DeviceHandlerPageTest, EachDeviceOfAChangeIsQueriedAgainAndReported)
{
    EXPECT_EQ(answer(call("listenDeviceInfoChange")), R"({"code":0,"data":null,"success":true})");
    channel->notify(
        Operations::kDeviceChange, 0,
        R"({"devices":[{"identify_info":{"app_id":"qor","user_id":"u1","device_id":"d2"},"type":2,"update_keys":[]},)"
        R"({"identify_info":{"app_id":"qor","user_id":"u1","device_id":"d3"},"type":2,"update_keys":[]}]})");
    ASSERT_EQ(channel->requestsOf(Operations::kDeviceInfo).size(), 2u);
    channel->reply(1, 0, deviceReply("d3"));
    replyCurrentDevice(2);
    channel->reply(0, 0, deviceReply("d2"));
    replyCurrentDevice(3);
    EXPECT_EQ(event(0, 2),
              "event.softbus.deviceInfoChange {\"data\":" + deviceMap("d3", "PC", false) + ",\"success\":true}");
    EXPECT_THAT(event(1, 2), HasSubstr(R"("device_id":"d2")"));
}
