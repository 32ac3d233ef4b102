/*
 * Drives the scan bubble with page actions and checks its visibility, progress, telemetry and the
 * notifications it sends back. Most tests emit the proxy's signal in this process through
 * pageAction() and pageNotify(); PlayedScan receives the same messages from a test service, and
 * DovraPeer runs in a second process to compete for the device. In these messages action 1 shows a
 * transfer, 3 updates its progress, and 4 and 5 replace it with a notice that closes on a timer.
 * Because a bubble disappears when it closes, tests ask the manager for it anew through bubble()
 * and wait with waitUntil().
 */
#include "bubbles/dovra_bubble.h"
#include "bubbles/dovra_bubble_mgr.h"
#include "bubbles/peer_process.h"
#include "bubbles/progress_bubble_content.h"
#include "cloud/wire/cloud_client.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "manager/frame_run.h"
#include "softbus/cloud_service.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/dc_info.h"

#include <QDesktopWidget>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The frame with its first window, and the scan bubble's manager as the work-area manager started it.
class DovraBubble : public FrameRun
{
protected:
    void SetUp() override { mainWindow = start(); }

    /// One page action of the cloud service, as every client receives it.
    void pageAction(int action, int progress = 0, const QString& session = QStringLiteral("s1"),
                    const QString& pageType = QStringLiteral("1"))
    {
        // The page is JSON text inside a map of strings. The page type is a string as well, which
        // lets a test send one that is no number.
        const QJsonObject page{{"page_action", action},
                               {"session_id", session},
                               {"page_title", QStringLiteral("Receiving a scanned file")},
                               {"page_content", QStringLiteral("扫描件 2026-12-29 Quarterly report.pdf")},
                               {"page_progress", progress}};
        emitActions({{"Int_IpcPageType", pageType},
                     {"Str_IpcActionType", "IpcAction_DovraPageAction"},
                     {"Str_IpcPageInfo", QString::fromUtf8(QJsonDocument(page).toJson())}});
    }

    // The other direction of the protocol: what a client reports when its bubble is closed or
    // cancelled. It differs from a page action in the action type and in the key that holds the
    // JSON.
    void pageNotify(int action)
    {
        const QJsonObject page{{"page_action", action}, {"session_id", "s1"}};
        emitActions({{"Int_IpcPageType", "1"},
                     {"Str_IpcActionType", "IpcAction_DovraPageNotify"},
                     {"Str_IpcPageNotify", QString::fromUtf8(QJsonDocument(page).toJson())}});
    }

    void emitActions(const QMap<QString, QString>& actions)
    {
        emit application().cloudSvrProxy()->lumoEventObject()->signal_notifyActionsMapForDovra(actions);
    }

    // Looked up on each call, since the manager's bubble is null after a close and a different
    // object after the next transfer.
    static KVelkaDovraBubble* bubble() { return KVelkaDovraBubbleMgr::instance()->bubble(); }
    static KVelkaProgressBubbleContentWidget* content() { return bubble() ? bubble()->content() : nullptr; }
    // Needs a bubble with content and a label of that name; wait for the bubble first.
    static QString labelText(const char* name) { return content()->findChild<QLabel*>(name)->text(); }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    KVelkaMainWindow* mainWindow = nullptr;
};

TEST_F(DovraBubble, ShowsTheTransferAndItsProgressWhichNeverFalls)
{
    pageAction(1, 20);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    EXPECT_EQ(labelText("titleLabel"), "Receiving a scanned file");
    EXPECT_TRUE(content()->isProgressVisible());
    EXPECT_EQ(content()->progress(), 20);

    pageAction(3, 60);
    // A value lower than the one shown is dropped: after 60, the 40 leaves the bar at 60.
    pageAction(3, 40);
    EXPECT_EQ(content()->progress(), 60);
    // Three page actions make one show event, since updates of a visible bubble are not counted
    // again.
    EXPECT_EQ(telemetryEvents("print_tranfer_notice_show").size(), 1);
    EXPECT_EQ(bubble()->followedWindow(), mainWindow);

    // Bottom right of the window's screen, inside it.
    const QRect screen = QApplication::desktop()->availableGeometry(mainWindow);
    // The corner must be on the screen and the left edge in its right half. On a screen 1920
    // pixels wide starting at 0, the centre is x 959, so the bubble has to start at 960 or beyond.
    EXPECT_TRUE(screen.contains(bubble()->frameGeometry().bottomRight()));
    EXPECT_GT(bubble()->frameGeometry().left(), screen.center().x());
}

TEST_F(DovraBubble, AWarningHidesTheProgressAndClosesOnItsTimerWhileAShowReturnsToTheTransfer)
{
    pageAction(1, 30);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    pageAction(4);
    EXPECT_FALSE(content()->isProgressVisible());
    EXPECT_TRUE(content()->isCloseTimerActive());
    EXPECT_EQ(content()->noticeType(), "wraning");

    // The same session shown again must also stop the close timer, or the bubble would vanish in
    // the middle of the transfer.
    pageAction(1, 30);
    EXPECT_TRUE(content()->isProgressVisible());
    EXPECT_FALSE(content()->isCloseTimerActive());

    pageAction(5);
    // The spy needs a living bubble, so it is made before the wait; it keeps its records after the
    // bubble is gone.
    QSignalSpy notified(bubble(), &KVelkaDovraBubble::sig_pageNotify);
    ASSERT_TRUE(waitUntil([] { return !bubble(); }));
    ASSERT_EQ(notified.size(), 1);
    // Running out of time is reported to the session as action 2, a plain close, while a cancel
    // sends 5.
    EXPECT_EQ(notified[0][0].toJsonObject(), (QJsonObject{{"page_action", 2}, {"session_id", "s1"}}));
    const QList<QJsonObject> closes = telemetryEvents("print_tranfer_notice_close");
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0]["values"].toObject()["close_reason"], "timeout");
    // The close event carries the kind of the last page, here that of action 5 and not of the
    // earlier warning.
    EXPECT_EQ(closes[0]["values"].toObject()["notice_type"], "error");
}

TEST_F(DovraBubble, CancelTellsTheSessionAndANewTransferGetsANewBubbleAtOnce)
{
    pageAction(1, 10);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    // A QPointer turns null once the object is deleted, which lets the test prove below that the
    // deletion is still pending.
    QPointer<KVelkaDovraBubble> first = bubble();
    QSignalSpy notified(first.data(), &KVelkaDovraBubble::sig_pageNotify);

    click(content()->findChild<QLabel*>("cancelLabel"));
    // The click is handled synchronously, so the notification is checked without waiting.
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified[0][0].toJsonObject(), (QJsonObject{{"page_action", 5}, {"session_id", "s1"}}));
    EXPECT_EQ(telemetryEvents("print_tranfer_notice_close").value(0)["values"].toObject()["close_reason"], "cancel");

    // The closed bubble still waits for its deletion, yet the next transfer is shown.
    ASSERT_TRUE(first);
    pageAction(1, 0, QStringLiteral("s2"));
    ASSERT_TRUE(bubble());
    // The comparison of addresses is meaningful because the first bubble still exists, so its
    // memory cannot have been reused.
    EXPECT_NE(bubble(), first.data());
    // The new bubble already holds the lock although the old object is alive: closing has to
    // release it, not the later deletion.
    EXPECT_TRUE(bubble()->isLocked());
    EXPECT_TRUE(waitUntil([] { return bubble()->isVisible(); }));
}

TEST_F(DovraBubble, IgnoresOtherPageTypesAndActionsWithoutABubble)
{
    // Four of the five types are expected to log the line: "0", "-1", and "" and "abc", for which
    // QString::toInt gives 0. Type "2" is turned away without it.
    for (const char* pageType : {"0", "-1", "", "abc", "2"})
        pageAction(1, 0, QStringLiteral("s1"), QString::fromLatin1(pageType));
    // A progress update never opens a bubble; with none there, it only leaves the second log line.
    pageAction(3, 50);
    drainEvents();
    EXPECT_FALSE(bubble());
    EXPECT_EQ(logLinesWith("pagetype less than 0").size(), 4);
    EXPECT_EQ(logLinesWith("not ProgressBubble").size(), 1);
}

TEST_F(DovraBubble, AnotherClientsCloseOrCancelClosesItWithoutTellingAnyone)
{
    pageAction(1, 10);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    QSignalSpy notified(bubble(), &KVelkaDovraBubble::sig_pageNotify);
    // Action 3 in a notification is no reason to close, so the bubble must survive it; action 5
    // below closes it at once.
    pageNotify(3);
    EXPECT_TRUE(bubble());
    pageNotify(5);
    EXPECT_FALSE(bubble());
    // The close came from another client, so sending a notification back would only repeat it.
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(DovraBubble, ClosingTheWindowClosesTheBubbleAndAHiddenBubbleFollowsItsWindowAgainWhenShown)
{
    pageAction(1, 10);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    bubble()->hide();
    // Hiding drops the followed window, so showing the bubble again has to attach it anew. The
    // bubble itself stays with the manager, which is why the next wait needs no null check.
    EXPECT_FALSE(bubble()->followedWindow());
    pageAction(4);
    ASSERT_TRUE(waitUntil([] { return bubble()->isVisible(); }));
    EXPECT_EQ(bubble()->followedWindow(), mainWindow);

    QSignalSpy notified(bubble(), &KVelkaDovraBubble::sig_pageNotify);
    mainWindow->close();
    ASSERT_TRUE(waitUntil([] { return !bubble(); }));
    ASSERT_EQ(notified.size(), 1);
    // A closed window ends the session like the timeout does, with action 2 and not with a cancel.
    EXPECT_EQ(notified[0][0].toJsonObject()["page_action"], 2);
}

TEST_F(DovraBubble, OnlyOneProcessOfTheDeviceShowsTheTransfer)
{
    // Starts the test DovraPeer.ShowsATransfer in a second process that shares this one's home and
    // runtime folder. Its line "shown" arrives once its bubble is visible, so from then on the
    // transfer is taken.
    PeerProcess peer("DovraPeer.ShowsATransfer");
    ASSERT_TRUE(peer.waitForLine("shown")) << peer.describe();

    pageAction(1, 10);
    // Gives a bubble the chance to appear, so that its absence means a refusal and not a delay.
    drainEvents();
    EXPECT_FALSE(bubble());

    peer.tellPeer("seen");
    // Only after the peer has ended is it certain that it holds the transfer no longer; the same
    // page action then succeeds here.
    ASSERT_TRUE(peer.waitForExit()) << peer.describe();
    EXPECT_TRUE(peer.exitedCleanly()) << peer.describe();
    pageAction(1, 10);
    EXPECT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
}

/// The peer: shows a transfer, then closes it once the parent has seen that it cannot show one.
class DovraPeer : public DovraBubble
{
protected:
    void SetUp() override
    {
        // Must run before the frame starts, as it switches this process to the parent's folders.
        // In a process that is not the peer the assertion fails, and a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(enterPeer("DovraPeer.ShowsATransfer")) << "runs only as the peer of another test";
        DovraBubble::SetUp();
    }
};

TEST_F(DovraPeer, ShowsATransfer)
{
    pageAction(1, 10);
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    tellParent("shown");
    // Keeps the bubble open until the parent has made its check; closing earlier would let the
    // parent show the transfer.
    ASSERT_TRUE(waitForParent("seen"));
    bubble()->close();
    drainEvents();
}

} // namespace

namespace {

/// The frame joined to a qor-cloud that plays one scan transfer.
class PlayedScan : public DovraBubble
{
protected:
    void SetUp() override
    {
        // The frame comes first, so that the bubble's manager is already listening when the played
        // pages arrive.
        DovraBubble::SetUp();
        service = std::make_unique<TestCloudService>(QStringList{QStringLiteral("--play-scan")});
        application().cloudSvrProxy()->connectToService(service->folder());
    }

    std::unique_ptr<TestCloudService> service;
};

TEST_F(PlayedScan, ShowsProgressAWarningAndTheTransferAgainUntilItEnds)
{
    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    EXPECT_EQ(labelText("titleLabel"), "Receiving a scanned file");
    // The waits follow the order of the played transfer: progress, warning, transfer again, end.
    // Each takes up where the one before left off, so their order must match the service's.
    ASSERT_TRUE(waitUntil([] { return content()->progress() > 0; }));
    ASSERT_TRUE(waitUntil([] { return content()->noticeType() == "wraning"; }));
    EXPECT_FALSE(content()->isProgressVisible());
    ASSERT_TRUE(waitUntil([] { return bubble() && content()->noticeType() == "transfer"; }));
    EXPECT_TRUE(content()->isProgressVisible());
    ASSERT_TRUE(waitUntil([] { return !bubble(); }));
    EXPECT_EQ(telemetryEvents("print_tranfer_notice_close").value(0)["values"].toObject()["close_reason"], "done");
}

TEST_F(PlayedScan, ACancelReachesEveryClientOfTheDevice)
{
    KCloudClient other;
    qor::lumo::DeviceHello hello;
    hello.role = qor::lumo::ClientRole::Companion;
    // The same device id as this process has, which makes the second client one of the same
    // device.
    hello.deviceId = KDcInfoCDetail::getHdid3().toStdString();
    other.connectTo(service->folder(), hello);
    // Made before the cancel, so the message cannot slip past it.
    QSignalSpy maps(&other, &KCloudClient::actionsMapReceived);

    ASSERT_TRUE(waitUntil([] { return bubble() && bubble()->isVisible(); }));
    click(content()->findChild<QLabel*>("cancelLabel"));
    ASSERT_TRUE(waitUntil([&] {
        // Argument 1 of the signal is the map. The service's page actions may arrive here too, so
        // other types are skipped and the first notification decides.
        for (const QList<QVariant>& map : maps) {
            const auto actions = map[1].value<QMap<QString, QString>>();
            if (actions.value("Str_IpcActionType") == "IpcAction_DovraPageNotify")
                return QJsonDocument::fromJson(actions.value("Str_IpcPageNotify").toUtf8())["page_action"] == 5;
        }
        return false;
    }));
}

} // namespace
