/*
 * Exercises the named calls by which a user's windows list, rename and log out devices, against
 * the same service fixture as the bus operations. The helpers build the JSON that travels as a
 * string argument and unpack the JSON that comes back under "response". A refusal shows either in
 * the "msg" of that response or in a state above 0, depending on the call, so the tests check the
 * one that fits.
 */
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

// Taken by value because operator[] needs a map it may change. A result without "response" then
// reads as an empty object, and its missing "msg" fails a comparison with "success".
QJsonObject responseOf(qor::lumo::LumoIpcResult result)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.resultMap["response"])).object();
}

QStringList listedNames(TestDevice& device)
{
    const QJsonObject response =
        responseOf(device.call("getSoftBussDeviceList", {{"status", "0"}, {"ability", "1"}, {"app_id", "qor-dedivo"}}));
    QStringList names;
    for (const QJsonValue entry : response.value("data").toObject().value("devices").toArray())
        names << entry.toObject().value("identify_info").toObject().value("device_name").toString();
    // A failed call yields the one entry "<failed>", so it cannot pass for an empty list.
    return response.value("msg").toString() == "success" ? names : QStringList{"<failed>"};
}

// The call expects its data as one string, so the object is serialised here. It always claims user
// u1, whoever sends it.
std::string renameData(const char* deviceId, const char* name)
{
    const QJsonObject data{
        {"identify_info",
         QJsonObject{{"app_id", "qor-dedivo"}, {"user_id", "u1"}, {"device_id", deviceId}, {"device_name", name}}},
        {"update_keys", QJsonArray{"device_name"}}};
    return QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString();
}

using DeviceCallsTest = CloudServiceTestBase;

TEST_F(DeviceCallsTest, TheUsersDevicesAreListedRenamedAndLoggedOutByTheirUserAlone)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    const auto stranger = join("home-c", "u2");
    // The order of the list is left open, hence the unordered match; home-c of the other user must
    // be missing.
    EXPECT_THAT(listedNames(*b), UnorderedElementsAre("Device home-a", "Device home-b"));

    EXPECT_EQ(responseOf(b->call("updateSoftBussDeviceInfo", {{"data", renameData("home-a", "Kitchen & Hall")}}))
                  .value("msg")
                  .toString(),
              "success");
    EXPECT_THAT(listedNames(*b), UnorderedElementsAre("Kitchen & Hall", "Device home-b"));
    // The stranger sends data that names the true owner, u1, and is refused all the same: its own
    // sign-in decides.
    EXPECT_NE(responseOf(stranger->call("updateSoftBussDeviceInfo", {{"data", renameData("home-a", "Mine")}}))
                  .value("msg")
                  .toString(),
              "success");

    EXPECT_GT(stranger->call("logoutRemoteDevice", {{"device_id", "home-a"}, {"src", "softBuss"}}).state, 0);
    EXPECT_GT(stranger->call("forceOfflineSoftBussDevice", {{"device_id", "home-a"}}).state, 0);
    EXPECT_EQ(
        b->call("forceOfflineSoftBussDevice", {{"app_id", "qor-dedivo"}, {"device_id", "home-a"}, {"user_id", "u1"}})
            .state,
        0);
    EXPECT_EQ(b->call("logoutRemoteDevice", {{"device_id", "home-a"}, {"src", "softBuss"}}).state, 0);
    // a is told by an event of its own, after b has its answer. Waiting for it first gives the
    // check on b below its meaning.
    ASSERT_TRUE(waitUntil([&] { return a->loggedOut() == 1; }));
    EXPECT_EQ(b->loggedOut(), 0);
}

TEST_F(DeviceCallsTest, CallsForWindowsOfTheSuiteAreAnsweredAndNamedToTheCallerAlone)
{
    const auto a = join("home-a", "u1");
    const auto b = join("home-b", "u1");
    // State 0 only says that the call was accepted. The name of the call then reaches the calling
    // device separately, which is why the test waits for three of them.
    EXPECT_EQ(a->call("showAddMobileDeviceDlg", {{"taskbarIcon", "0"}}).state, 0);
    EXPECT_EQ(a->call("showLumoBubble", {{"type", "softbuss_notify"}}).state, 0);
    EXPECT_EQ(a->call("showTransferHelperDlg", {{"src", "crossterminalpanel"}}).state, 0);
    ASSERT_TRUE(waitUntil([&] { return a->windowRequests().size() == 3; }));
    // The names must come in the order of the calls, and b, though of the same user, gets none.
    EXPECT_THAT(a->windowRequests(), ElementsAre("showAddMobileDeviceDlg", "showLumoBubble", "showTransferHelperDlg"));
    EXPECT_THAT(b->windowRequests(), IsEmpty());
}

} // namespace
