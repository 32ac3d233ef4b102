/*
 * Checks that an idle shell holds no running timer, first after start-up and then after bubbles or
 * the cross-terminal panel have been shown and closed. The tests bring each widget up through its
 * manager, wait until it is there, close it and call expectNoTimerKeepsRunning(). That method
 * reads the timers from liveObjects::withRunningTimers() and leaves out those which isQtsOwn()
 * recognises.
 */
#include "bubbles/dovra_bubble_mgr.h"
#include "bubbles/live_objects.h"
#include "bubbles/relay_bubble.h"
#include "bubbles/relay_bubble_mgr.h"
#include "bubbles/relay_hint_widget.h"
#include "bubbles/transfer_file_bubble.h"
#include "bubbles/transfer_file_bubble_mgr.h"
#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "labelsync/document_label_sync.h"
#include "labelsync/transfer_doc_info.h"
#include "manager/frame_run.h"
#include "support/display.h"
#include "support/wait.h"
#include "uikit/cloud_svr_proxy.h"
#include "workarea/cross_terminal_util.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

/// Timers that Qt keeps for itself: the pixmap cache looks for stale pixmaps every 30 s while it holds any, and the
/// browser engine's message pump wakes now and then while it runs.
bool isQtsOwn(const QString& timer)
{
    // The text holds the object's class and those of all its parents, so a timer is also excused
    // when one of its parents matches.
    return timer.contains(QLatin1String("QPMCache")) || timer.contains(QLatin1String("QWebEngineMessagePumpScheduler"));
}

QString json(const QJsonObject& object)
{
    // Compact text, because the messages below carry JSON as a string inside other JSON.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// The frame with its first window shown, as a user leaves it.
class IdleShell : public FrameRun
{
protected:
    void SetUp() override
    {
        mainWindow = startShown();
        ASSERT_TRUE(mainWindow);
    }

    /// Nothing of the frame or the add-on keeps a timer running: what was pending (a save, a deferred deletion)
    /// ends, and then the shell waits for the user without waking.
    static void expectNoTimerKeepsRunning()
    {
        // Declared outside the lambda, so that the failure message can list what was still running
        // at the last attempt.
        QStringList running;
        const bool idle = waitUntil([&] {
            // Each attempt first lets due timers and deferred deletions run and then takes a fresh
            // list, so only a timer that persists or keeps being restarted uses up the whole wait.
            // An entry for a 30 s timer begins with "30000 ms: ".
            drainEvents();
            running = liveObjects::withRunningTimers();
            running.erase(std::remove_if(running.begin(), running.end(), isQtsOwn), running.end());
            return running.isEmpty();
        });
        EXPECT_TRUE(idle) << running.join(u'\n').toStdString();
    }

    // Brings up the relay bubble by the way a real handover takes: open a document, remember the
    // question of device "pad" about it, then report that the device closed the file.
    void handOverADocument()
    {
        KVelkaSubPage* page = openDocuments({writeDocument(QStringLiteral("report.docx"))}, mainWindow).value(0);
        ASSERT_TRUE(page);
        // The query and the answer both carry this uuid, which ties them to the page opened here.
        const QString uuid = KDocumentLabelSync::instance()->getFileUuid(page);
        KFileLabelMessage query;
        query.app_id = QStringLiteral("qor");
        query.user_id = QStringLiteral("u1");
        query.device_id = QStringLiteral("pad");
        query.cmd = QStringLiteral("get_file_status");
        query.data = json({{"cmd", "get_file_status"}, {"data", QJsonObject{{"ftype", 1}, {"uuid", uuid}}}});
        // Cached before the answer is handled, so that the answer finds the query it belongs to.
        KVelkaRelayBubbleMgr::instance()->cacheQueryFileStatus(query);
        const QJsonObject data{{"ftype", 1}, {"fid", ""}, {"uuid", uuid}, {"result", 1}, {"msg", ""}};
        // Two levels of JSON: the value of "data" in the outer message is itself JSON text, hence
        // the nested json() call.
        KVelkaRelayBubbleMgr::instance()->relayFileResultHandle(
            json({{"app_id", "qor"},
                  {"user_id", "u1"},
                  {"device_id", "pad"},
                  {"cmd", "close_file_respond"},
                  {"data", json({{"cmd", "close_file_respond"}, {"data", data}})}}));
    }

    static void scanPageAction(int action)
    {
        const QJsonObject page{{"page_action", action}, {"session_id", "s1"}, {"page_title", "Receiving"}};
        emit KVelkaApplication::instance()->cloudSvrProxy()->lumoEventObject()->signal_notifyActionsMapForDovra(
            {{"Int_IpcPageType", "1"},
             {"Str_IpcActionType", "IpcAction_DovraPageAction"},
             {"Str_IpcPageInfo", json(page)}});
    }

    KVelkaMainWindow* mainWindow = nullptr;
};

TEST_F(IdleShell, RunsNoTimerAfterStartUpNorOnceEachBubbleHasClosed)
{
    // The baseline: a timer left over from start-up fails here and is not blamed on a bubble
    // later.
    expectNoTimerKeepsRunning();

    handOverADocument();
    KVelkaRelayBubble* relay =
        KVelkaRelayBubbleMgr::instance()->bubbleForWindow(KCrossTerminalUtil::getMainWindowUuid(mainWindow));
    ASSERT_TRUE(relay);
    ASSERT_TRUE(waitUntil([&] { return relay->isVisible(); }));
    // Each bubble is closed explicitly, while a timer of its own may still be pending; the close
    // has to stop it.
    relay->closeBubble();

    RelayFileInfo hinted;
    hinted.deviceId = QStringLiteral("pad");
    ASSERT_TRUE(KVelkaRelayBubbleMgr::instance()->showFirstRelayWidget(hinted));
    auto* hint = mainWindow->findChild<KVelkaRelayHintWidget*>();
    ASSERT_TRUE(hint);
    ASSERT_TRUE(waitUntil([&] { return hint->isVisible(); }));
    hint->onCloseWidget();

    KTransferDocInfo sent;
    sent.cmd = QStringLiteral("push_dialog");
    sent.fname = QStringLiteral("plan.xlsx");
    sent.type = 1;
    sent.receiveTime = QDateTime::currentSecsSinceEpoch();
    sent.send_time = sent.receiveTime;
    sent.fileCount = 1;
    KVelkaTransferFileBubbleMgr::instance()->handleTransferDocInfo(sent);
    ASSERT_TRUE(waitUntil([] {
        // The manager may not have made its bubble yet, so the pointer is tested before its
        // visibility.
        return KVelkaTransferFileBubbleMgr::instance()->bubble()
               && KVelkaTransferFileBubbleMgr::instance()->bubble()->isVisible();
    }));
    KVelkaTransferFileBubbleMgr::instance()->bubble()->onCloseBubble();

    scanPageAction(1);
    // Action 4 puts the bubble into the warning state, in which its close timer runs. Action 2
    // then closes it before that timer is due, the case in which a timer could be left behind.
    scanPageAction(4);
    ASSERT_TRUE(waitUntil([] { return KVelkaDovraBubbleMgr::instance()->bubble(); }));
    scanPageAction(2);
    ASSERT_TRUE(waitUntil([] { return !KVelkaDovraBubbleMgr::instance()->bubble(); }));

    // One check after all four bubbles; the listed class and parents tell which of them left a
    // timer.
    expectNoTimerKeepsRunning();
}

/// The same with web views, which need a display.
class IdleShellWithPanels : public IdleShell
{
protected:
    void SetUp() override
    {
        // Comes before the base class starts the frame, so that the window is made for the real
        // display.
        useRealDisplay();
        IdleShell::SetUp();
    }
};

TEST_F(IdleShellWithPanels, RunsNoTimerOnceTheCrossTerminalPanelHasClosed)
{
    // A window that the window manager still frames and places would close the panel at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    // Both rectangles are equal until the window manager adds its frame; with a title bar the
    // outer one becomes larger.
    ASSERT_TRUE(waitUntil([&] { return mainWindow->frameGeometry() != mainWindow->geometry(); }));
    drainEvents();
    // With this flag off the manager makes a KVelkaCrossTerminalPanel; for another class the cast
    // below gives null and the assertion stops the test.
    SoftbusCenterManager::instance()->setFlags({{"newCrossPanel", false}});
    QWidget* button = mainWindow->tabBar()->crossTerminalButton();
    auto* panel =
        qobject_cast<KVelkaCrossTerminalPanel*>(KVelkaCrossTerminalPanelMgr::instance()->popupCrossTerminalPanel(
            button, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()), QStringLiteral("CrossTerminalBtn"), {}));
    ASSERT_TRUE(panel);
    // Closing waits for the page to load, so that the check covers a panel that was fully at work.
    ASSERT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    panel->close();
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));

    expectNoTimerKeepsRunning();
}

} // namespace
