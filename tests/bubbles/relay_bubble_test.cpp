/*
 * Plays both sides of a document hand-over against the relay bubble manager: a cached
 * `get_file_status` question from another device, followed by the `close_file_respond` result for
 * the same document, makes the manager show a bubble in the window that holds the document. The
 * fixture starts one shown window and finds bubbles by its uuid, while documents are told apart by
 * their label uuids. What the manager did is read from the widgets, from log lines and from
 * telemetry events. The last test leaves the bubble aside and drives the first-use hint through
 * the same manager.
 */
#include "bubbles/relay_bubble.h"
#include "bubbles/relay_bubble_mgr.h"
#include "bubbles/relay_hint_widget.h"
#include "frame/application.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "labelsync/document_label_sync.h"
#include "manager/frame_run.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "uikit/lite_label.h"
#include "uikit/lite_style.h"
#include "workarea/cross_terminal_util.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QString json(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// Another device's status question about a document open here.
KFileLabelMessage statusQuery(const QString& device, const QString& uuid)
{
    KFileLabelMessage message;
    message.app_id = QStringLiteral("qor");
    message.user_id = QStringLiteral("u1");
    message.device_id = device;
    message.cmd = QStringLiteral("get_file_status");
    // `data` is a string that holds JSON of its own, not a nested object, so the command stands
    // twice: once in the envelope and once inside the payload. With `fid` empty, the uuid is what
    // names the document.
    message.data = json({{"cmd", "get_file_status"}, {"data", QJsonObject{{"ftype", 1}, {"fid", ""}, {"uuid", uuid}}}});
    return message;
}

/// This PC's notice that it closed the document for `device`.
QString closeResult(const QString& device, const QString& uuid, const QJsonValue& result = 1)
{
    // `result` is a QJsonValue so that a test can also send the wrong type. The number 1 makes a
    // hand-over, while 2 and the string "1" are both refused.
    const QJsonObject data{{"ftype", 1}, {"fid", ""}, {"uuid", uuid}, {"result", result}, {"msg", ""}};
    return json({{"app_id", "qor"},
                 {"user_id", "u1"},
                 {"device_id", device},
                 {"cmd", "close_file_respond"},
                 {"data", json({{"cmd", "close_file_respond"}, {"data", data}})}});
}

class RelayBubble : public FrameRun
{
protected:
    void SetUp() override
    {
        mainWindow = startShown();
        ASSERT_TRUE(mainWindow);
        // The manager keeps its bubbles and relay records by this uuid, so it is read once the
        // window is up and used for each lookup.
        windowUuid = KCrossTerminalUtil::getMainWindowUuid(mainWindow);
    }

    /// Opens documents and answers their label uuids.
    QStringList open(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << writeDocument(name);
        // The tests take `uuids[i]` to belong to `names[i]`, so the order of the names has to
        // survive writing and opening.
        QStringList uuids;
        for (KVelkaSubPage* page : openDocuments(paths, mainWindow))
            uuids << KDocumentLabelSync::instance()->getFileUuid(page);
        return uuids;
    }

    /// The device asks about the document, and this PC hands it over.
    static void handOver(const QString& device, const QString& uuid)
    {
        // The question has to be cached first. A result with no question before it is only logged
        // as an error and shows nothing.
        manager()->cacheQueryFileStatus(statusQuery(device, uuid));
        manager()->relayFileResultHandle(closeResult(device, uuid));
    }

    static KVelkaRelayBubbleMgr* manager() { return KVelkaRelayBubbleMgr::instance(); }
    // Asks the manager anew on each call instead of keeping a pointer, so it answers null as soon
    // as the bubble is closed or destroyed.
    KVelkaRelayBubble* bubble() const { return manager()->bubbleForWindow(windowUuid); }
    QList<QPushButton*> documentButtons() const
    {
        // Needs a bubble to exist; the tests assert `bubble()` or wait for it beforehand.
        return bubble()->listWidget()->findChildren<QPushButton*>("documentButton");
    }

    KVelkaMainWindow* mainWindow = nullptr;
    QString windowUuid;
};

TEST_F(RelayBubble, AHandOverShowsTheDocumentUnderTheWindowsHeaderAndAClickOpensThePanelThere)
{
    const QStringList uuids = open({QStringLiteral("季度报告.docx")});
    handOver(QStringLiteral("pad"), uuids[0]);
    ASSERT_TRUE(bubble());
    // The bubble exists once the result has been handled, but it may become visible only later,
    // hence an assert for the one and a wait for the other.
    ASSERT_TRUE(waitUntil([&] { return bubble()->isVisible(); }));
    EXPECT_EQ(bubble()->detailsText(), "1 document task is transferred to ");
    ASSERT_EQ(documentButtons().size(), 1);
    EXPECT_EQ(documentButtons()[0]->text(), "季度报告.docx");
    // A window in tabs mode shows its tab bar where the header would be.
    const QWidget* header = mainWindow->headerBar();
    if (!header->isVisible())
        header = mainWindow->tabBar();
    const QPoint corner = header->mapToGlobal(header->rect().bottomRight());
    // The bubble starts below the header's bottom edge, and its right edge lies between 1 and 29
    // pixels left of the header's right corner.
    EXPECT_GT(bubble()->geometry().top(), corner.y());
    EXPECT_LT(bubble()->geometry().right(), corner.x());
    EXPECT_GT(bubble()->geometry().right(), corner.x() - 30);
    EXPECT_EQ(telemetryEvents("soven_ralaydoc_message_show").size(), 1);

    // The spy has to be in place before the click, as it records only what is emitted after its
    // creation.
    QSignalSpy panel(mainWindow->tabBar(), &KVelkaTabBar::crossTerminalPanelRequested);
    QTest::mouseClick(documentButtons()[0], Qt::LeftButton);
    ASSERT_EQ(panel.size(), 1);
    EXPECT_EQ(panel[0][0].toString(), "message");
    EXPECT_EQ(panel[0][1].toMap().value("uuid").toString(), uuids[0]);
    EXPECT_EQ(panel[0][1].toMap().value("device_id").toString(), "pad");
    EXPECT_FALSE(bubble());
    // `value(0)` answers an empty object when nothing was recorded, so a missing event fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(telemetryEvents("soven_ralaydoc_message_click").value(0)["values"].toObject()["position"], "doc");
}

TEST_F(RelayBubble, DocumentsOfTwoDevicesAreGroupedNewestDeviceFirstAndKeepOneRecordEach)
{
    const QStringList uuids = open({"a.docx", "b.docx", "c.docx"});
    // Four hand-overs of three documents: b goes to the pad twice. Expected are the pad with b and
    // c, then the laptop with a. The repeated b makes no second record but moves to the front of
    // its group.
    handOver("laptop", uuids[0]);
    handOver("pad", uuids[1]);
    handOver("pad", uuids[2]);
    handOver("pad", uuids[1]);
    const QList<RelayDeviceInfo> groups = manager()->relayInfosForWindow(windowUuid);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].deviceId, "pad");
    ASSERT_EQ(groups[0].files.size(), 2);
    EXPECT_EQ(groups[0].files[0].tag.uuid, uuids[1]);
    EXPECT_EQ(groups[1].deviceId, "laptop");

    ASSERT_TRUE(waitUntil([&] { return bubble()->isVisible(); }));
    // The count is of documents, 3, not of hand-overs, 4. With more than one device the text names
    // none of them.
    EXPECT_EQ(bubble()->detailsText(), "3 document task is transferred to other device");
    EXPECT_EQ(bubble()->listWidget()->findChildren<KLiteLabel*>("deviceLabel").size(), 2);
    const auto scaled = [](int value) { return int(KLiteStyle::dpiScaled(value)); };
    // A fixed part, one row per document and one heading per device: 115 + 3 * 48 + 2 * 32 = 323
    // before scaling. Each part is scaled and cut to a whole number before it is multiplied, since
    // scaling the sum could round differently.
    EXPECT_EQ(bubble()->height(), scaled(115) + 3 * scaled(48) + 2 * scaled(32));
}

TEST_F(RelayBubble, ResultsThatAreNoHandOverShowNothing)
{
    const QStringList uuids = open({"a.docx"});
    // No device has asked about the document yet, so there is nobody to show it as handed to.
    manager()->relayFileResultHandle(closeResult("pad", uuids[0]));
    EXPECT_EQ(logLinesWith("m_queryStatusDeviceInfo error").size(), 1);

    // With the question cached, only the result itself can be the reason for a refusal. The two
    // bad results give one log line each.
    manager()->cacheQueryFileStatus(statusQuery("pad", uuids[0]));
    manager()->relayFileResultHandle(closeResult("pad", uuids[0], 2));
    manager()->relayFileResultHandle(closeResult("pad", uuids[0], "1"));
    EXPECT_EQ(logLinesWith("relayRespond fail").size(), 1);
    EXPECT_EQ(logLinesWith("RelayFileRespond invalid data json").size(), 1);
    QString relay = closeResult("pad", uuids[0]);
    // Replaces the command in the envelope and in the payload string alike, so the message stays
    // consistent and is passed over for its command alone.
    relay.replace("close_file_respond", "relay_file_respond");
    manager()->relayFileResultHandle(relay);
    EXPECT_EQ(logLinesWith("not need handle").size(), 1);
    EXPECT_FALSE(bubble());
    EXPECT_TRUE(manager()->relayInfosForWindow(windowUuid).isEmpty());
}

TEST_F(RelayBubble, ClosingTheBubbleForgetsTheWindowsQuestionsAndALaterHandOverGetsANewBubble)
{
    const QStringList uuids = open({"a.docx", "b.docx"});
    // This question stays unanswered while the bubble for the other document is shown, so that
    // closing the bubble has something to forget.
    manager()->cacheQueryFileStatus(statusQuery("pad", uuids[1]));
    handOver("pad", uuids[0]);
    ASSERT_TRUE(waitUntil([&] { return bubble() && bubble()->isVisible(); }));
    // A QPointer turns null if the bubble is deleted. A raw pointer could equal the address of the
    // later bubble and spoil the comparison below.
    QPointer<KVelkaRelayBubble> first = bubble();
    QTest::mouseClick(first->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(bubble());
    EXPECT_EQ(telemetryEvents("soven_ralaydoc_message_close").value(0)["values"].toObject()["source"], "close");

    // This result would have made a hand-over before the close. Now its question is gone, so it is
    // logged and no bubble appears.
    manager()->relayFileResultHandle(closeResult("pad", uuids[1]));
    EXPECT_EQ(logLinesWith("result false").size(), 1);

    handOver("pad", uuids[1]);
    ASSERT_TRUE(bubble());
    EXPECT_NE(bubble(), first.data());
    ASSERT_TRUE(waitUntil([&] { return bubble()->isVisible(); }));
    // One button only: the document of the closed bubble is not carried over into the new one.
    ASSERT_EQ(documentButtons().size(), 1);
}

TEST_F(RelayBubble, ABubbleDestroyedWithItsWindowLeavesNoEntryBehind)
{
    const QStringList uuids = open({"a.docx"});
    handOver("pad", uuids[0]);
    ASSERT_TRUE(bubble());
    // Deletes the bubble directly, as a parent window does with its children, so the close
    // button's path is not taken. The manager must still drop its entry and not keep a dangling
    // pointer.
    delete bubble();
    EXPECT_FALSE(bubble());
    EXPECT_TRUE(manager()->relayInfosForWindow(windowUuid).isEmpty());

    handOver("pad", uuids[0]);
    ASSERT_TRUE(bubble());
    EXPECT_TRUE(waitUntil([&] { return bubble()->isVisible(); }));
}

TEST_F(RelayBubble, AMinimisedWindowShowsItsBubbleWhenItComesBack)
{
    const QStringList uuids = open({"a.docx"});
    mainWindow->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return mainWindow->isMinimized(); }));
    // Lets events left over from minimising run first, so the hand-over meets a window that has
    // settled in that state.
    drainEvents();
    handOver("pad", uuids[0]);
    // The bubble is made at once but stays hidden, and the show event is held back until the user
    // can see it.
    ASSERT_TRUE(bubble());
    EXPECT_FALSE(bubble()->isVisible());
    EXPECT_TRUE(telemetryEvents("soven_ralaydoc_message_show").isEmpty());
    mainWindow->showNormal();
    ASSERT_TRUE(waitUntil([&] { return bubble()->isVisible(); }));
    EXPECT_FALSE(telemetryEvents("soven_ralaydoc_message_show").isEmpty());
}

TEST_F(RelayBubble, TheFirstUseHintShowsAndItsCloseButtonRelaysLikeIsee)
{
    // No such device is known, so relaying ends at a logged lookup failure. That line is the proof
    // that a button took the relay path.
    RelayFileInfo info;
    info.deviceId = QStringLiteral("unknown-device");
    info.tag.name = QStringLiteral("远程文档.docx");
    ASSERT_TRUE(manager()->showFirstRelayWidget(info));
    auto* hint = mainWindow->findChild<KVelkaRelayHintWidget*>();
    ASSERT_TRUE(hint);
    ASSERT_TRUE(waitUntil([&] { return hint->isVisible(); }));
    EXPECT_EQ(telemetryEvents("soven_ralaydoc_firstdialog_show").size(), 1);

    QTest::mouseClick(hint->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(logLinesWith("notFind device:unknown-device").size(), 1);

    info.deviceId = QStringLiteral("other");
    ASSERT_TRUE(manager()->showFirstRelayWidget(info));
    // The second call reuses the hidden widget and replaces its relay info, so the window never
    // gathers more than one hint here.
    EXPECT_EQ(mainWindow->findChild<KVelkaRelayHintWidget*>(), hint);
    EXPECT_EQ(hint->relayInfo().deviceId, "other");
    QTest::mouseClick(hint->findChild<QPushButton*>("seeButton"), Qt::LeftButton);
    EXPECT_EQ(logLinesWith("notFind device:other").size(), 1);
}

} // namespace
