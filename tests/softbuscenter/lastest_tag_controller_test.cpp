/*
 * Runs the latest-tag controller against a test cloud service, with a second device of the same
 * user recording what reaches it. Tab changes, label updates, sign-in and quit go in as direct
 * calls, and the tests judge the controller mainly by the JSON messages heard on the other side.
 * Each test has to wait for a notice before reading it, because delivery is asynchronous.
 */
#include "softbuscenter/lastest_tag_controller.h"

#include "labelsync/document_label_sync.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "host/cloud/cloud_fixture.h"
#include "softbus/cloud_service.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "support/with_frame.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Both devices must belong to this one user to hear each other.
constexpr auto kUser = "u1";
constexpr auto kOtherDevice = "other-device";
/// The notices that carry messages between devices.
const TestDevice::Operation kMessages{1, 6};

/// This process as one device of the user, beside another online device of the same user that hears its messages.
class LatestTagController : public WithFrame
{
protected:
    void SetUp() override
    {
        application.getAccountSDK()->signIn(kUser);
        // The spy exists before the connection is started, so an early signal is counted too.
        QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
        application.cloudSvrProxy()->connectToService(service.folder());
        ASSERT_TRUE(waitUntil([&] { return connected.count() >= 1; }));
        ASSERT_TRUE(other.waitForConnection());
        // The other device listens before a test can cause a message, so the first one is not
        // lost.
        ASSERT_TRUE(other.listen(kMessages));
        window = application.createMainWindow();
    }

    KVelkaSubPage* openDocument(const QString& name) { return openFile(window, temporaryPath("documents/" + name)); }

    /// The message that the other device heard `index`-th: its body, with the content parsed.
    QJsonObject heard(int index) const
    {
        // The notice must have arrived already: wait for `index` + 1 of them before calling this.
        const QJsonObject message = other.notices(kMessages).at(index).value("msgs").toArray().at(0).toObject();
        EXPECT_EQ(message.value("to").toObject().value("device_id").toString(), kOtherDevice);
        const QJsonObject body = message.value("body").toObject();
        EXPECT_EQ(body.value("action").toString(), "sync_file_tag");
        EXPECT_EQ(body.value("version").toInt(), 8);
        // `content` is a string that itself holds JSON, so it needs a second parse.
        return QJsonDocument::fromJson(body.value("content").toString().toUtf8()).object();
    }

    // If `data` is missing or empty the result is an empty object, and the field comparisons fail
    // instead of the access.
    static QJsonObject dataOf(const QJsonObject& message) { return message.value("data").toArray().at(0).toObject(); }

    // The service comes first because the other device takes its folder. The controller comes last
    // and is destroyed first, while both still exist.
    TestCloudService service;
    TestDevice other{service.folder(), kOtherDevice, kUser};
    KVelkaMainWindow* window = nullptr;
    LastestActivateSyncTagController controller;
};

} // namespace

TEST_F(LatestTagController, PushesOnlyTheLastOfQuickActivationsToTheOtherDeviceAndWithdrawsItAtQuit)
{
    KVelkaSubPage* draft = openDocument("Draft.docx");
    KVelkaSubPage* plan = openDocument("Plan.docx");
    ASSERT_TRUE(draft && plan);
    // Pushes are delayed, so the tag of the draft is replaced by that of the plan before anything
    // is sent.
    controller.onTabChange(draft->getTab());
    controller.onTabChange(plan->getTab());
    // The same page again changes nothing.
    controller.onTabChange(plan->getTab());

    ASSERT_TRUE(other.waitForNotices(kMessages, 1));
    // Quitting only after the push has arrived fixes the order: notice 0 is the push, notice 1 the
    // withdrawal.
    controller.onAppAboutQuit();
    ASSERT_TRUE(other.waitForNotices(kMessages, 2));
    // waitForNotices() is met by two, so the exact count is checked separately; a push for the
    // draft would make it three.
    ASSERT_EQ(other.notices(kMessages).size(), 2);

    const QString uuid = KDocumentLabelSync::instance()->getFileUuid(plan);
    const QJsonObject push = heard(0);
    EXPECT_EQ(push.value("cmd").toString(), "push_lastactivate_label");
    const QJsonObject tag = dataOf(push);
    // Without a cloud label the id is built from the page's uuid, and the type is 0.
    EXPECT_EQ(tag.value("fid").toString(), "local-" + uuid);
    EXPECT_EQ(tag.value("uuid").toString(), uuid);
    EXPECT_EQ(tag.value("fformat").toString(), "writer");
    EXPECT_EQ(tag.value("fname").toString(), "Plan.docx");
    // The default of -1 keeps a missing field from passing as the expected 0.
    EXPECT_EQ(tag.value("ftype").toDouble(-1), 0);
    EXPECT_GT(tag.value("activateTime").toDouble(), 0);

    const QJsonObject close = heard(1);
    EXPECT_EQ(close.value("cmd").toString(), "close_lastactivate_label");
    // The withdrawal names the same id as the push, which ties it to that tag.
    EXPECT_EQ(dataOf(close).value("fid").toString(), "local-" + uuid);
    EXPECT_GE(dataOf(close).value("closeTime").toDouble(), tag.value("activateTime").toDouble());
}

TEST_F(LatestTagController, TheLabelOfTheCurrentPageCompletesTheTagAndOthersAreIgnored)
{
    KVelkaSubPage* plan = openDocument("Plan.docx");
    ASSERT_TRUE(plan);
    controller.onTabChange(plan->getTab());
    const QString uuid = KDocumentLabelSync::instance()->getFileUuid(plan);

    // This uuid does not belong to the current page, so nothing of the label may reach the tag.
    // The next one matches, and its id, type and name replace the local values.
    controller.onSyncFileInfoUpdate({2, "cloud-9", "writer_1_1", "Other.docx", "writer"});
    controller.onSyncFileInfoUpdate({2, "cloud-7", uuid, "Plan (cloud).docx", "writer"});

    // Both labels came in before the delayed push went out, so the first message already carries
    // the cloud values.
    ASSERT_TRUE(other.waitForNotices(kMessages, 1));
    const QJsonObject tag = dataOf(heard(0));
    EXPECT_EQ(tag.value("fid").toString(), "cloud-7");
    EXPECT_EQ(tag.value("ftype").toDouble(), 2);
    EXPECT_EQ(tag.value("fname").toString(), "Plan (cloud).docx");
    EXPECT_EQ(tag.value("uuid").toString(), uuid);
}

TEST_F(LatestTagController, ASignInClearsTheRemoteTagAndThenAsksTheOtherDevicesForTheirs)
{
    QSignalSpy changes(&controller, &LastestActivateSyncTagController::sigActivateSyncFileTagChange);
    controller.onLumoLoginStateChanged(kUser);
    // Checked without waiting: the signal is emitted during the call itself.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "");
    LastestActivateTagInfo info;
    // A marker value: when there is no remote tag the call returns false and leaves the output as
    // it was.
    info.deviceId = "untouched";
    EXPECT_FALSE(controller.getLastestActivateTagInfo(info));
    EXPECT_EQ(info.deviceId, "untouched");

    ASSERT_TRUE(other.waitForNotices(kMessages, 1));
    // The whole content is compared, so the request may carry nothing besides its command.
    EXPECT_EQ(heard(0), QJsonObject({{"cmd", "get_activate_label"}}));
}
