/*
 * Checks both directions of sending files between a user's own devices. Outgoing requests reach
 * KSendMyDevice as broadcast strings and end as toasts in the window or as showSendMyDevicePanel
 * calls on the recorded cloud proxy. Incoming messages go straight to KWorkAreaLabelSync, where
 * the return value tells whether the message could be read. Both formats use separator characters,
 * so the JSON put into them has to pass through json() first.
 */
#include "hand_over_fixture.h"

#include "labelsync/send_my_device.h"
#include "labelsync/work_area_label_sync.h"

#include "frame/tab_bar.h"
#include "uikit/toast_widget.h"

#include <QToolButton>
#include <QUrl>

#include <gmock/gmock.h>

namespace {

class SendMyDevice : public HandOver
{
public:
    // The base set-up runs first, and init() must have run before a test emits its first
    // broadcast.
    void SetUp() override
    {
        HandOver::SetUp();
        KSendMyDevice::instance()->init();
    }

    // Items follow the fixed start as name=value pairs joined by "&", so one broadcast can carry
    // several requests.
    void broadcast(const QString& items) { emit cloud().lumoEventObject()->signal_broadcast("act=broadcast&" + items); }

    /// JSON as the service puts it into a broadcast: "&" and "|" escaped, since readers split on them.
    /// A request to share a file through the send-to-my-device panel, from `source`.
    static QString shareRequest(const char* source, const char* fileId, const QString& name, const char* size,
                                const QString& path)
    {
        // The file name is percent-encoded inside the JSON while the path is not: "a&b.docx"
        // becomes "a%26b.docx", but "/tmp/a&b.docx" relies on the escaping in json(). The encoded
        // name is plain ASCII, so fromLatin1() loses nothing.
        return json({{"src", source},
                     {"fileId", fileId},
                     {"fileName", QString::fromLatin1(QUrl::toPercentEncoding(name))},
                     {"fileSize", size},
                     {"filePath", path}});
    }

    // Replacing on the finished text is sound because "&" and "|" have no role in JSON syntax.
    // They can occur only inside strings, where the escapes read back as the same characters.
    static QString json(const QJsonObject& object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
            .replace('&', "\\u0026")
            .replace('|', "\\u007c");
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (const KLiteToastWidget* toast : window->findChildren<KLiteToastWidget*>())
            texts << toast->defaultText();
        return texts;
    }
};

TEST_F(SendMyDevice, ToastsShowTheirTextAndAnEmptyOneIsSkipped)
{
    // The empty text must not stop the item after it. The second item also has its name in
    // capitals and both "&" and "=" in its text, so it shows that names match in either case and
    // that the value is not cut at a later "=".
    broadcast("showToastTipBySendMyDevice=" + json({{"type", "success"}, {"text", ""}})
              + "&SHOWTOASTTIPBYSENDMYDEVICE=" + json({{"type", "infomation"}, {"text", "Sent to Pocket & co=1"}}));

    EXPECT_THAT(toasts(), testing::ElementsAre("Sent to Pocket & co=1"));
}

TEST_F(SendMyDevice, SharedFileOpensThePanelOverTheDocumentsAndEndsTheBroadcast)
{
    const QString request = shareRequest("pelmar_component_share", "f-1", "報告 1.docx", "12", "/tmp/x");
    // The same request stands in the broadcast twice, yet one panel is expected: this source ends
    // the handling of the remaining items.
    broadcast("showSendMyDevicePanelToCrossBtn=" + request + "&showSendMyDevicePanelToCrossBtn=" + request);

    const auto panels = cloud().callsOf("showSendMyDevicePanel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels.front().argument("fileName"), "報告 1.docx");
    // For this source the panel is marked as a component and takes the width of the central area,
    // not that of the button.
    EXPECT_EQ(panels.front().argument("component"), "1");
    EXPECT_EQ(panels.front().argument("posWidth"), QString::number(window->centralArea()->width()));
}

// A file shared from elsewhere opens the panel at the tab bar's cross-terminal button, for every request.
TEST_F(SendMyDevice, FileSharedFromElsewhereOpensThePanelAtTheCrossTerminalButton)
{
    const QString request = shareRequest("pelmar_tab_share", "f-2", "a&b.docx", "7", "/tmp/a&b.docx");
    // The same doubled broadcast as above, but from another source, so here it leads to two
    // panels.
    broadcast("showSendMyDevicePanelToCrossBtn=" + request + "&showSendMyDevicePanelToCrossBtn=" + request);

    const auto panels = cloud().callsOf("showSendMyDevicePanel");
    ASSERT_EQ(panels.size(), 2u);
    const QToolButton* button = window->tabBar()->crossTerminalButton();
    // The panel hangs from the lower left corner of the button, in screen coordinates. For a
    // button 30 high this is the screen position of its local point (0, 30).
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    for (const auto& panel : panels) {
        EXPECT_EQ(panel.argument("src"), "pelmar_tab_share");
        EXPECT_EQ(panel.argument("fileName"), "a&b.docx");
        EXPECT_EQ(panel.argument("filePath"), "/tmp/a&b.docx");
        EXPECT_EQ(panel.argument("fileSize"), "7");
        EXPECT_EQ(panel.argument("posX"), QString::number(below.x()));
        EXPECT_EQ(panel.argument("posY"), QString::number(below.y()));
        EXPECT_EQ(panel.argument("posWidth"), QString::number(button->width()));
        EXPECT_EQ(panel.argument("component"), "");
    }
}

TEST_F(SendMyDevice, ReceivedFileIsReadOnlyWhenComplete)
{
    // The record goes base64-encoded into "data", while the extra fields are placed beside it in
    // the outer entry. The sender's name is therefore not part of the record.
    const auto message = [](const QJsonObject& record, const QJsonObject& extra = {}) {
        QJsonObject entry{
            {"data", QString::fromLatin1(QJsonDocument(record).toJson(QJsonDocument::Compact).toBase64())},
            {"msgId", "m-1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            entry.insert(it.key(), it.value());
        return json(entry);
    };
    KWorkAreaLabelSync* engine = KWorkAreaLabelSync::instance();
    const QJsonObject file{{"cmd", "PUSH_DIALOG"}, {"type", 1}, {"fname", "a.docx"}, {"fid", "f-1"}};

    // The text after the first "|" does not keep the first part from being read.
    EXPECT_TRUE(engine->onFromSendMyDeviceMsg(message(file, {{"fromDeviceName", "Pocket"}}) + "|second|third"));
    // A command of another kind counts as read, so false is kept for messages that are incomplete.
    EXPECT_TRUE(engine->onFromSendMyDeviceMsg(message({{"cmd", "other"}, {"type", 1}})));
    // The command is recognised in small letters as well as in capitals. Were it taken for an
    // unknown one, the result would be true as in the line above.
    EXPECT_FALSE(engine->onFromSendMyDeviceMsg(message({{"cmd", "push_dialog"}, {"type", 1}, {"fname", "a"}})))
        << "neither a file id nor a body";
    EXPECT_FALSE(engine->onFromSendMyDeviceMsg(message(file))) << "nobody to ask for the sender's name";
    // Without a command the record itself is refused, and so is an empty message.
    EXPECT_FALSE(engine->onFromSendMyDeviceMsg(message({{"type", 1}})));
    EXPECT_FALSE(engine->onFromSendMyDeviceMsg({}));
}

} // namespace
