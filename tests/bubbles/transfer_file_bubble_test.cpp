/*
 * Hands transfer records to the file bubble manager and follows its single bubble: its texts, its
 * place under the cross-terminal button of the current window, and the ways it closes. Opening
 * leads to a document, a download or the transfer helper, depending on the record. A close by the
 * user also reaches bubbles in other processes of the device, which two tests check with a peer
 * process. Lines from the peer and words to it keep both sides in step, and the peer's half stands
 * in the `TransferFilePeer` tests at the end.
 */
#include "bubbles/peer_process.h"
#include "bubbles/transfer_file_bubble.h"
#include "bubbles/transfer_file_bubble_mgr.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/tab_bar.h"
#include "labelsync/transfer_doc_info.h"
#include "manager/frame_run.h"
#include "platform/runtime_folder.h"
#include "support/recorded_lines.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/lite_label.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

// In seconds, like the send and receive times of a record.
constexpr qint64 kDay = 86400;

class TransferFileBubble : public FrameRun
{
protected:
    void SetUp() override
    {
        mainWindow = startShown();
        ASSERT_TRUE(mainWindow);
    }

    static KTransferDocInfo record(const QString& name, qint64 age = 60, const QString& device = QStringLiteral("Pad"))
    {
        // A record without `fid` counts as a local file, to which the age limit applies; tests set
        // `fid` to make it a cloud file. `age` is how far the send time lies before the receive
        // time.
        KTransferDocInfo info;
        info.cmd = QStringLiteral("push_dialog");
        info.fname = name;
        info.type = 1;
        info.receiveTime = QDateTime::currentSecsSinceEpoch();
        info.send_time = info.receiveTime - age;
        info.fromDeviceName = device;
        info.msgId = QStringLiteral("m1");
        info.fileCount = 1;
        return info;
    }

    static KVelkaTransferFileBubbleMgr* manager() { return KVelkaTransferFileBubbleMgr::instance(); }
    // Null when no bubble is open, so the tests also use it to see that one has closed.
    static KVelkaTransferFileBubble* bubble() { return manager()->bubble(); }

    /// Hands the record over and waits until the bubble shows.
    static bool show(const KTransferDocInfo& info)
    {
        manager()->handleTransferDocInfo(info);
        // A bubble still visible from an earlier record can end the wait at once. Checks after a
        // second `show` thus rely on the manager having put the new record into the bubble
        // already.
        return waitUntil([] { return bubble() && bubble()->isVisible(); });
    }

    static KLiteLabel* label(const char* name) { return bubble()->content()->findChild<KLiteLabel*>(name); }
    static void click(const char* name)
    {
        // The bubble may be gone when the click returns, so whatever a test needs from it has to
        // be read before.
        auto* button = bubble()->content()->findChild<QPushButton*>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    QWidget* crossTerminalButton() const { return mainWindow->tabBar()->crossTerminalButton(); }

    KVelkaMainWindow* mainWindow = nullptr;
};

TEST_F(TransferFileBubble, NamesTheSenderAndTheFileUnderTheCrossTerminalButton)
{
    // 2 * 3600 = 7200 seconds give "2 hour ago". Only the online suffix is cut from the name; the
    // inner ".v2" stays.
    ASSERT_TRUE(show(record(QStringLiteral("Plan.v2.xlsx.qoronline"), qint64{2} * 3600)));
    EXPECT_EQ(label("titleLabel")->text(), "Pad 2 hour ago send file");
    EXPECT_TRUE(label("titleLabel")->toolTip().isEmpty());
    EXPECT_EQ(label("nameLabel")->text(), "Plan.v2.xlsx");
    EXPECT_EQ(bubble()->anchorWidget(), crossTerminalButton());
    const QPoint corner = crossTerminalButton()->mapToGlobal(crossTerminalButton()->rect().bottomRight());
    EXPECT_GT(bubble()->geometry().top(), corner.y());
    EXPECT_NEAR(bubble()->geometry().right(), corner.x(), 10);
    EXPECT_EQ(telemetryEvents("sendtomydevice_receive_pageshow").size(), 1);

    // A long name of the sender is shortened in the middle, the file name too; each then has the whole as tooltip.
    const QString device = QStringLiteral("张伟的华为平板电脑 MatePad Pro 12.6 (办公室, 三楼东侧)");
    const QString file = QStringLiteral("二〇二六年第四季度销售报告与下一年度预算规划（最终版）修订稿.docx");
    ASSERT_TRUE(show(record(file, 30, device)));
    EXPECT_EQ(label("titleLabel")->toolTip(), device + " Just now send file");
    // U+2026 is the ellipsis. Together with the intact ending it shows that the device name gives
    // way and not the age.
    EXPECT_TRUE(label("titleLabel")->text().contains(QChar(0x2026)));
    EXPECT_TRUE(label("titleLabel")->text().endsWith("Just now send file"));
    EXPECT_EQ(label("nameLabel")->toolTip(), file);

    // Back to a short one: no tooltip is left over.
    ASSERT_TRUE(show(record(QStringLiteral("a.pdf"))));
    EXPECT_TRUE(label("titleLabel")->toolTip().isEmpty());
    EXPECT_TRUE(label("nameLabel")->toolTip().isEmpty());
}

TEST(TransferFileBubbleTexts, AgesSuffixesAndOnlineNames)
{
    const struct
    {
        // Both sides of each step: below 3600 seconds, also for negative ages, it is "Just now";
        // 86399 / 3600 is cut to 23 hours; 2591999 / 86400 to 29 days. From 30 days, 2592000
        // seconds, there is no text.
        qint64 age;
        const char* text;
    } ages[] = {{-5, "Just now"},     {0, "Just now"},         {3599, "Just now"},
                {3600, "1 hour ago"}, {7199, "1 hour ago"},    {86399, "23 hour ago"},
                {86400, "1 day ago"}, {2591999, "29 day ago"}, {2592000, ""}};
    for (const auto& [age, text] : ages)
        EXPECT_EQ(KVelkaTransferFileBubble::ageText(age), text) << age;

    constexpr qint64 big = std::numeric_limits<qint64>::max();
    constexpr qint64 small = std::numeric_limits<qint64>::min();
    // The age is the first argument minus the second, held at the limits of qint64. 100 minus the
    // smallest value would pass the largest one and stays there; -100 minus the largest would fall
    // below the smallest. Plain subtraction would be undefined behaviour in both cases.
    EXPECT_EQ(KVelkaTransferFileBubble::ageSeconds(100, small), big);
    EXPECT_EQ(KVelkaTransferFileBubble::ageSeconds(-100, big), small);
    EXPECT_EQ(KVelkaTransferFileBubble::ageSeconds(100, 40), 60);

    EXPECT_EQ(KVelkaTransferFileBubble::fileSuffix("Plan.v2.xlsx.qoronline"), "xlsx");
    EXPECT_EQ(KVelkaTransferFileBubble::fileSuffix("report.docx.QorOnline"), "docx");
    // The online suffix is removed in any case of letters, but only when another suffix stands
    // before it. Here nothing would be left to tell the type, so the name is not taken as an
    // online file.
    EXPECT_EQ(KVelkaTransferFileBubble::fileSuffix("Plan.QORONLINE"), "QORONLINE");
    EXPECT_EQ(KVelkaTransferFileBubble::fileSuffix(""), "");
    EXPECT_FALSE(KVelkaTransferFileBubble::isOnlineFile("Plan.QORONLINE"));
    EXPECT_EQ(KVelkaTransferFileBubble::removeOnlineSuffix("a.b.qoronline"), "a.b");
}

TEST_F(TransferFileBubble, DropsRecordsOlderThanTheirLimitAndPeerTimesThatWouldOverflow)
{
    KTransferDocInfo local = record(QStringLiteral("old.docx"), 8 * kDay);
    manager()->handleTransferDocInfo(local);
    EXPECT_FALSE(bubble());
    // The smallest send time yields the largest possible age, so the record is dropped as too old.
    // A difference that wrapped round would be negative and pass as new.
    local.send_time = std::numeric_limits<qint64>::min();
    manager()->handleTransferDocInfo(local);
    EXPECT_FALSE(bubble());
    EXPECT_EQ(logLinesWith("isFileBubbleVisibleExpire").size(), 2);

    // Same age as the dropped one, but the cloud id exempts it from the limit.
    KTransferDocInfo cloud = record(QStringLiteral("old.docx"), 8 * kDay);
    cloud.fid = QStringLiteral("100234");
    EXPECT_TRUE(show(cloud));
    EXPECT_TRUE(show(record(QStringLiteral("limit.docx"), 7 * kDay)));

    KTransferDocInfo future = record(QStringLiteral("future.docx"));
    // Now minus the largest value is far below zero yet still fits, and a negative age reads as
    // "Just now".
    future.send_time = std::numeric_limits<qint64>::max();
    EXPECT_TRUE(show(future));
    EXPECT_EQ(label("titleLabel")->text(), "Pad Just now send file");
}

TEST_F(TransferFileBubble, AWindowThatWasMinimisedShowsTheLatestRecordWhenRestored)
{
    mainWindow->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return mainWindow->isMinimized(); }));
    manager()->handleTransferDocInfo(record(QStringLiteral("first.docx")));
    manager()->handleTransferDocInfo(record(QStringLiteral("second.docx")));
    ASSERT_TRUE(bubble());
    EXPECT_FALSE(bubble()->isVisible());
    // This event counts records taken in, not bubbles seen: two arrived while the window was
    // minimised and both are counted.
    EXPECT_EQ(telemetryEvents("sendtomydevice_receive_pageshow").size(), 2);

    mainWindow->showNormal();
    ASSERT_TRUE(waitUntil([] { return bubble()->isVisible(); }));
    EXPECT_EQ(label("nameLabel")->text(), "second.docx");
}

TEST_F(TransferFileBubble, MovesToTheCurrentWindowFollowsItThereAndStillHearsOtherProcesses)
{
    ASSERT_TRUE(show(record(QStringLiteral("a.docx"))));
    // The new window becomes the current one, and the next record has to take the bubble along to
    // it.
    KVelkaMainWindow* second = newWindow();
    ASSERT_EQ(application().currentMainWindow(), second);
    ASSERT_TRUE(show(record(QStringLiteral("b.docx"))));
    // Parent, followed window and anchor must all change together; a leftover from the first
    // window would tie the bubble to the wrong place or lifetime.
    EXPECT_EQ(bubble()->parentWidget(), second);
    EXPECT_EQ(bubble()->followedWindow(), second);
    EXPECT_EQ(bubble()->anchorWidget(), second->tabBar()->crossTerminalButton());

    second->move(second->pos() + QPoint(40, 30));
    // Taken after the move, so the bubble has to arrive at the button's new place. It may follow
    // with a delay, hence the wait.
    const QPoint corner = second->tabBar()->crossTerminalButton()->mapToGlobal(
        second->tabBar()->crossTerminalButton()->rect().bottomRight());
    EXPECT_TRUE(waitUntil([&] { return qAbs(bubble()->geometry().right() - corner.x()) <= 10; }));

    // The peer's bubble is closed with its button, and that has to reach the bubble here even
    // after its change of window.
    PeerProcess peer("TransferFilePeer.ClosesItsBubble");
    ASSERT_TRUE(peer.waitForLine("listening")) << peer.describe();
    ASSERT_TRUE(waitUntil([] { return !bubble(); })) << peer.describe();
    ASSERT_TRUE(peer.waitForExit());
}

TEST_F(TransferFileBubble, ClosingItClosesTheBubblesOfOtherProcessesButATimeoutDoesNot)
{
    PeerProcess peer("TransferFilePeer.ShowsABubble");
    // The peer's bubble must be up before anything closes here, or its survival would prove
    // nothing.
    ASSERT_TRUE(peer.waitForLine("shown")) << peer.describe();
    ASSERT_TRUE(show(record(QStringLiteral("timeout.docx"))));
    // Calls the timeout slot by name, which spares the test the real interval.
    QMetaObject::invokeMethod(bubble(), "onCloseTimeout");
    ASSERT_TRUE(waitUntil([] { return !bubble(); }));
    // Sent only once the bubble here is gone, so the peer looks at its own after the timeout has
    // taken its course.
    peer.tellPeer("timed-out");
    ASSERT_TRUE(peer.waitForLine("still shown")) << peer.describe();

    ASSERT_TRUE(show(record(QStringLiteral("close.docx"))));
    auto* close = bubble()->content()->findChild<QPushButton*>("closeButton");
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    // "unknown" is the close source that the peer's bubble reports when the close came from
    // another process and not from its own button.
    EXPECT_TRUE(peer.waitForLine("closed unknown")) << peer.describe();
    ASSERT_TRUE(peer.waitForExit());
    EXPECT_TRUE(peer.exitedCleanly());
}

TEST_F(TransferFileBubble, OpenOpensADocumentAndATextFileFallsBackToTheTransferHelper)
{
    const QString document = writeDocument(QStringLiteral("received/季度报告.docx"));
    KTransferDocInfo info = record(QStringLiteral("季度报告.docx"));
    info.body = document;
    ASSERT_TRUE(show(info));
    click("openButton");
    // The document opens after the click has returned and may land in any window, so all of them
    // are searched until it turns up.
    EXPECT_TRUE(waitUntil([&] {
        for (KVelkaMainWindow* window : windows())
            if (subPageOf(window, document))
                return true;
        return false;
    }));
    EXPECT_FALSE(bubble());
    EXPECT_EQ(telemetryEvents("sendtomydevice_receive_open_succeed").size(), 1);

    // A shell script is not opened as a document, so the failure event is expected, and the bubble
    // closes all the same.
    info.body = writeDocument(QStringLiteral("received/run.sh"), QStringLiteral("#!/bin/sh\n"));
    ASSERT_TRUE(show(info));
    click("openButton");
    EXPECT_EQ(telemetryEvents("sendtomydevice_receive_open_fail").size(), 1);
    EXPECT_FALSE(bubble());
}

TEST_F(TransferFileBubble, ItsCrossProcessWatchEndsWithTheApplication)
{
    const QString folder = deviceRuntimeFolder() + "/transferfilebubble_close_event";
    ASSERT_TRUE(show(record(QStringLiteral("a.docx"))));
    // Each listening process has one socket file in this folder. QDir::System is needed because Qt
    // lists sockets on Unix as system files and leaves them out otherwise.
    EXPECT_EQ(QDir(folder).entryList({"*.sock"}, QDir::System | QDir::Files).size(), 1);
    // The manager outlives the application; what listens must not.
    QMetaObject::invokeMethod(&application(), "aboutToQuit");
    EXPECT_TRUE(QDir(folder).entryList({"*.sock"}, QDir::System | QDir::Files).isEmpty());
}

TEST_F(TransferFileBubble, OpenOnACloudFileDownloadsItAndOnAHelperRecordAsksForTheHelper)
{
    KTransferDocInfo cloud = record(QStringLiteral("季度报告.docx"));
    cloud.fid = QStringLiteral("100234");
    ASSERT_TRUE(show(cloud));
    click("openButton");
    EXPECT_FALSE(bubble());
    // The download has only been asked for at this point, so neither success nor failure may have
    // been reported.
    EXPECT_TRUE(telemetryEvents("sendtomydevice_receive_open_succeed").isEmpty());
    EXPECT_TRUE(telemetryEvents("sendtomydevice_receive_open_fail").isEmpty());

    KTransferDocInfo helper = record(QStringLiteral("a.docx"));
    // The record has a cloud id too, yet the helper is asked for: the type decides before the id
    // does.
    helper.type = 2;
    helper.fid = QStringLiteral("100235");
    ASSERT_TRUE(show(helper));
    click("openButton");
    EXPECT_FALSE(bubble());
    EXPECT_EQ(telemetryEvents("sendtomydevice_filetranfer_pageshow").value(0)["values"].toObject()["source"], "2");
    EXPECT_EQ(telemetryEvents("sendtomydevice_receive_open_click").size(), 2);
}

TEST_F(TransferFileBubble, ThePanelOpenedFromTheSameButtonClosesIt)
{
    ASSERT_TRUE(show(record(QStringLiteral("a.docx"))));
    // Another widget as the source leaves the bubble alone; only its own anchor button closes it.
    manager()->bubbleVisibleMutex(mainWindow->tabBar());
    EXPECT_TRUE(bubble()->isVisible());
    manager()->bubbleVisibleMutex(crossTerminalButton());
    EXPECT_TRUE(waitUntil([] { return !bubble(); }));
}

/// The peers: a second process of the device that shows a bubble and reports how it closes.
class TransferFilePeer : public TransferFileBubble
{
protected:
    void SetUp() override
    {
        // Built from the running test's name, so it has to equal the string that the parent gives
        // to `PeerProcess`.
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(enterPeer("TransferFilePeer." + test)) << "runs only as the peer of another test";
        // Comes after `enterPeer`, because the frame has to start in the home and runtime folder
        // taken over from the parent.
        TransferFileBubble::SetUp();
    }
};

TEST_F(TransferFilePeer, ShowsABubble)
{
    ASSERT_TRUE(show(record(QStringLiteral("peer.docx"))));
    QPointer<KVelkaTransferFileBubble> shown = bubble();
    QString source;
    // The source is stored while the signal is being delivered, as the bubble may already be
    // deleted when the line is written.
    QObject::connect(shown, &KVelkaTransferFileBubble::sigClose, [&] { source = shown->closeSource(); });
    tellParent("shown");
    ASSERT_TRUE(waitForParent("timed-out"));
    // Gives a close notice that might have come from the parent its turn, so that "still shown" is
    // not said too early.
    drainEvents();
    if (shown && !shown->isClosed())
        tellParent("still shown");
    // Either state counts as closed: the bubble may be marked so before it is deleted, or be gone
    // altogether.
    ASSERT_TRUE(waitUntil([&] { return !shown || shown->isClosed(); }));
    tellParent("closed " + source);
}

TEST_F(TransferFilePeer, ClosesItsBubble)
{
    ASSERT_TRUE(show(record(QStringLiteral("peer.docx"))));
    // Said before the click, so the parent knows that this side is up before its own bubble
    // disappears.
    tellParent("listening");
    auto* close = bubble()->content()->findChild<QPushButton*>("closeButton");
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    // Lets events still queued by the close run before the test and its process end.
    drainEvents();
}

} // namespace
