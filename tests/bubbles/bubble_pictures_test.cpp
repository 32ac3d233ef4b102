/*
 * Puts the scan, transfer-file, relay and hint bubbles on a real screen, filled with long
 * mixed-script texts, and checks that each one lies wholly on the primary screen. Each test feeds
 * a manager or a bubble with data and then hands the widget to picture(), which waits for it,
 * checks its place and may save a PNG. The main window gets a fixed size and position first, so
 * the pictures are comparable between runs.
 */
#include "bubbles/dovra_bubble.h"
#include "bubbles/dovra_bubble_mgr.h"
#include "bubbles/progress_bubble_content.h"
#include "bubbles/relay_bubble.h"
#include "bubbles/relay_bubble_mgr.h"
#include "bubbles/relay_hint_widget.h"
#include "bubbles/transfer_file_bubble.h"
#include "bubbles/transfer_file_bubble_mgr.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "labelsync/transfer_doc_info.h"
#include "manager/frame_run.h"
#include "support/display.h"
#include "support/wait.h"
#include "uikit/cloud_svr_proxy.h"
#include "workarea/cross_terminal_util.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QTest>

namespace {

// Both constants are plain UTF-8 bytes, so each use goes through QString::fromUtf8.
constexpr auto kDevice = "张伟的 MatePad Pro 12.6 (办公室三楼东侧, 第二台平板)";
constexpr auto kDocument = "二〇二六年第四季度销售报告与下一年度预算规划（最终版）修订稿.docx";

/// The bubbles on a real screen beside a real main window, with long and CJK names. Each must lie on the screen,
/// and each is saved as a picture in the folder that KVELKA_BUBBLE_PICTURES names, when it names one.
class BubblePictures : public FrameRun
{
protected:
    void SetUp() override
    {
        // Comes before start(), so that the main window is already made for the real display.
        useRealDisplay();
        mainWindow = start();
        mainWindow->resize(1100, 700);
        mainWindow->move(100, 80);
        mainWindow->showToFront(true, true, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow));
        ASSERT_TRUE(waitUntil([&] { return mainWindow->isActiveWindow(); }));
    }

    // A fatal assertion in here leaves only this method; the calling test goes on with its next
    // line.
    void picture(QWidget* bubble, const QString& name)
    {
        ASSERT_TRUE(bubble);
        ASSERT_TRUE(waitUntil([&] { return bubble->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bubble)) << name.toStdString();
        // Lets pending layout, move and paint events run, so that the geometry read next is the
        // settled one.
        drainEvents();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(screen.contains(bubble->frameGeometry())) << name.toStdString();
        const QString folder = qEnvironmentVariable("KVELKA_BUBBLE_PICTURES");
        // Without a folder the checks above are the whole test, and nothing is written.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The window and the bubble together, as the user sees them.
        const QRect area = mainWindow->frameGeometry().united(bubble->frameGeometry()).adjusted(-10, -10, 10, 10);
        // Window id 0 grabs the pixels of the screen itself, so the region shows whatever really
        // lies there, with a margin of 10 pixels. With the window's frame starting at x 100 and
        // the bubble to its right, the region starts at x 90.
        QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(QDir(folder).filePath(name + ".png"));
    }

    void scanPage(int action, int progress, const QString& title, const QString& content)
    {
        // The page travels as JSON text inside a map of strings, the form in which the manager
        // expects it. Emitting the proxy's signal here stands in for a message of the service, so
        // no connection is needed.
        const QJsonObject page{{"page_action", action},
                               {"session_id", "s1"},
                               {"page_title", title},
                               {"page_content", content},
                               {"page_progress", progress}};
        emit application().cloudSvrProxy()->lumoEventObject()->signal_notifyActionsMapForDovra(
            {{"Int_IpcPageType", "1"},
             {"Str_IpcActionType", "IpcAction_DovraPageAction"},
             {"Str_IpcPageInfo", QString::fromUtf8(QJsonDocument(page).toJson())}});
    }

    KVelkaMainWindow* mainWindow = nullptr;
};

TEST_F(BubblePictures, TheScanBubbleInProgressAndAsAWarning)
{
    scanPage(1, 0, QStringLiteral("正在接收扫描件 Receiving a scanned file"),
             QStringLiteral("前台扫描仪 HP ScanJet Pro 3600 (second floor): 2026年第四季度合同扫描件与附件一览表.pdf"));
    // The same session moves on to 45 with an empty title and content, so the first picture shows
    // a transfer under way.
    scanPage(3, 45, {}, {});
    picture(KVelkaDovraBubbleMgr::instance()->bubble(), "scan-progress");
    // Action 4 turns the transfer into a warning with its own title and text.
    scanPage(4, 0, QStringLiteral("扫描仪已暂停 The scanner has paused"),
             QStringLiteral("Paper jam: clear the feeder of 前台扫描仪 and the transfer goes on"));
    picture(KVelkaDovraBubbleMgr::instance()->bubble(), "scan-warning");
}

TEST_F(BubblePictures, TheTransferFileBubbleWithALongSenderAndFile)
{
    KTransferDocInfo info;
    info.cmd = QStringLiteral("push_dialog");
    info.fname = QString::fromUtf8(kDocument);
    info.type = 1;
    info.receiveTime = QDateTime::currentSecsSinceEpoch();
    // Sent 3 * 3600 = 10800 seconds before it was received, so the bubble has to show a transfer
    // that is hours old.
    info.send_time = info.receiveTime - qint64{3} * 3600;
    info.fromDeviceName = QString::fromUtf8(kDevice);
    KVelkaTransferFileBubbleMgr::instance()->handleTransferDocInfo(info);
    picture(KVelkaTransferFileBubbleMgr::instance()->bubble(), "transfer-file");
}

TEST_F(BubblePictures, TheRelayBubbleForOneAndForTwoDevicesAndTheHint)
{
    const QString uuid = KCrossTerminalUtil::getMainWindowUuid(mainWindow);
    // The name serves as the tag's uuid too, so files in one test need different names to count as
    // different files.
    auto file = [&](const QString& name, const QString& suffix, qint64 time) {
        RelayFileInfo info;
        info.windowUuid = uuid;
        info.time = time;
        info.tag.name = name;
        info.tag.suffix = suffix;
        info.tag.uuid = name;
        return info;
    };
    // Made directly and not through KVelkaRelayBubbleMgr, so the test itself must show it, and
    // close it before the next one is pictured.
    auto* one = new KVelkaRelayBubble(mainWindow);
    one->updateRelayDeviceInfo({{"pad", QString::fromUtf8(kDevice), {file(QString::fromUtf8(kDocument), "docx", 2)}}});
    one->showBubble();
    picture(one, "relay-one-device");
    one->close();

    auto* two = new KVelkaRelayBubble(mainWindow);
    // Two devices with two files each; the times fall from 5 to 2 in the order listed, so no two
    // files tie.
    two->updateRelayDeviceInfo(
        {{"pad",
          QString::fromUtf8(kDevice),
          {file(QString::fromUtf8(kDocument), "docx", 5), file(QStringLiteral("预算.xlsx"), "xlsx", 4)}},
         {"laptop",
          QStringLiteral("ThinkPad X1 Carbon (Home)"),
          {file(QStringLiteral("Roadmap for the next three years of the platform, draft 7.pptx"), "pptx", 3),
           file(QStringLiteral("合同.pdf"), "pdf", 2)}}});
    two->showBubble();
    picture(two, "relay-two-devices");
    two->close();

    RelayFileInfo hinted;
    hinted.deviceId = QStringLiteral("pad");
    hinted.tag.name = QString::fromUtf8(kDocument);
    ASSERT_TRUE(KVelkaRelayBubbleMgr::instance()->showFirstRelayWidget(hinted));
    // The hint is found as a child of the main window; had none been made, picture() would fail on
    // the null pointer.
    picture(mainWindow->findChild<KVelkaRelayHintWidget*>(), "relay-hint");
}

} // namespace
