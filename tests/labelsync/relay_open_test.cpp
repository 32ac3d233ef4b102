#include "hand_over_fixture.h"

#include "labelsync/web_document_address.h"
#include "labelsync/work_area_label_sync.h"

#include "frame/browser_sub_page.h"
#include "frame/label_relay.h"
#include "frame/plugin_widget.h"
#include "frame/qor_page.h"
#include "runtime/config.h"
#include "runtime/settings.h"
#include "support/recorded_lines.h"
#include "uikit/content_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

namespace {

class RelayOpen : public HandOver
{
public:
    static KWorkAreaLabelSync* engine() { return KWorkAreaLabelSync::instance(); }

    // The peer that the requests come from. Its app, user and device ids are repeated in the
    // device list of the command-line test, and kUser and kPeer are compared with the arguments of
    // recorded calls, so the places have to change together.
    static KLabelSyncDevice device()
    {
        KLabelSyncDevice device;
        device.appId = "qor-dedivo";
        device.userId = kUser;
        device.deviceId = kPeer;
        device.deviceName = "Laptop";
        device.abilities.insert("sync_file_tag", 2);
        return device;
    }

    /// The file names of the documents that pages are taking over from other devices.
    QStringList relaying() const
    {
        QStringList names;
        // A page counts while it is a document page that still has a relay. Pages of other kinds
        // and documents without a relay are passed over, so a finished relay drops out of the
        // list.
        for (KVelkaPage* page : window->centralArea()->pages())
            if (auto* document = qobject_cast<KVelkaQorPage*>(page); document && document->labelRelay())
                names.append(document->labelRelay()->fileName());
        return names;
    }

    /// The addresses of the browser tabs, in tab order.
    QStringList browserTabs() const
    {
        QStringList addresses;
        for (KVelkaPage* page : window->centralArea()->pages())
            if (auto* browser = qobject_cast<KVelkaBrowserSubPage*>(page->subPage()))
                addresses.append(browser->url().toString());
        return addresses;
    }

    /// Ends the next message dialog with `button`, or takes it away when `button` is negative.
    static void endNextDialog(int button)
    {
        // The click has to come from a timer, since the dialog is up while the tested call is
        // still running. Each call of this helper must be matched by one dialog: a timer that
        // finds none keeps polling until the application goes, and would end a dialog meant for a
        // later step.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
            // Nothing is shown yet on the first ticks, so the timer simply tries again 5 ms later.
            auto* dialog = qobject_cast<KLiteContentDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Deferred deletion keeps the timer, and with it this lambda and its captures, alive
            // until the handler has returned. It also makes sure that one call ends one dialog.
            timer->deleteLater();
            // Deleting the dialog while it is being shown imitates its owner going away, which is
            // a different path from pressing a cancel button.
            if (button < 0)
                delete dialog;
            else
                dialog->button(button)->click();
        });
        timer->start(5);
    }
};

// A tag query answered after a newer relay began opens the document it was asked for.
TEST_F(RelayOpen, LateTagReplyOpensTheDocumentItWasAskedFor)
{
    // Both requests are left waiting for their tag query, and the second one is the newer when the
    // first gets its answer.
    ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "writer_1_1", "file-first", "2", "first.txt", {}));
    ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "writer_1_2", "file-second", "2", "second.txt", {}));
    const auto queries = cloud().callsOf("batchQueryFilesTags");
    ASSERT_EQ(queries.size(), 2u);

    // The older query is answered, with an empty list of tags. An engine that kept just the latest
    // request would now open second.txt; the reply has to lead back to the request it belongs to.
    cloud().answer(queries.front(), true, RecordingFrameProxy::result(0, {{"response", R"({"tagfiles":[]})"}}));

    EXPECT_THAT(relaying(), testing::ElementsAre("first.txt"));
}

// Fault of the guarded dialog: a dialog that vanishes while it runs is a cancel, and nothing opens.
TEST_F(RelayOpen, FailedTagQueryOpensTheLastVersionOnlyWhenTheUserSaysSo)
{
    for (const int button : {int(KLiteContentDlg::ConfirmButton), -1}) {
        SCOPED_TRACE(button);
        // Dropping the calls of the previous pass keeps the count of getCloudFileInfo calls below
        // to this pass.
        cloud().calls.clear();
        ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "writer_1_1", "file-1", "2", "a.txt", {}));
        // Must be set up before the answer, because the failed query brings up the dialog from
        // within answer().
        endNextDialog(button);
        cloud().answer(cloud().callsOf("batchQueryFilesTags").back(), false);
        // The last version is fetched from the cloud.
        EXPECT_EQ(cloud().callsOf("getCloudFileInfo").size(), button >= 0 ? 1u : 0u);
    }
}

// With local relays switched off, a local document is refused with its dialog, for the rest of the run; other
// documents go on.
TEST_F(RelayOpen, LocalDocumentsAreRefusedWhileTheSettingWasOffAtTheFirstRelay)
{
    const auto setLocalRelay = [](bool on) {
        plx::KPluginsSettings settings;
        settings.setValue("kvelkaworkarea/local_label_sync", on);
        settings.sync();
    };
    // The setting is off when the first relay comes. The second pass switches it on and is refused
    // all the same, which shows that the value found at the first relay stays in force.
    setLocalRelay(false);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        setLocalRelay(on);
        endNextDialog(KLiteContentDlg::ConfirmButton);
        // A local document is a request of type "1" with an empty file id. The cloud document at
        // the end of this test has type "2" and an id, and gets as far as its tag query.
        EXPECT_FALSE(engine()->openSoftbussDeviceTag(device(), "writer_1_1", {}, "1", "local.txt", {}));
    }
    EXPECT_TRUE(relaying().isEmpty());
    // Two passes give two refusals and two dialog events, so the second refusal is reported like
    // the first and not silently dropped.
    const QList<QJsonObject> refusals = telemetryEvents("soven_label_failed");
    ASSERT_EQ(refusals.size(), 2);
    for (const QJsonObject& refusal : refusals)
        EXPECT_EQ(refusal.value("values").toObject().value("code"), "local_nonsupport");
    EXPECT_EQ(telemetryEvents("workspace_ralaydoc_localdocshow").size(), 2);

    EXPECT_TRUE(engine()->openSoftbussDeviceTag(device(), "writer_1_2", "file-1", "2", "cloud.txt", {}));
    EXPECT_EQ(cloud().callsOf("batchQueryFilesTags").size(), 1u);
}

// Joins the server and a document id, and gives an empty string when the result would leave that
// server or when there is no server to join to.
TEST(WebDocumentAddress, StaysOnTheWebDocumentServer)
{
    const QString server = "https://docs.example.test";
    // The slash may come from either side: the id "/d/doc-1" after a bare host and the id "doc-1"
    // after a server ending in "/d/" lead to the same address.
    EXPECT_EQ(webDocumentAddress(server, "/d/doc-1"), "https://docs.example.test/d/doc-1");
    EXPECT_EQ(webDocumentAddress("https://docs.example.test/d/", "doc-1"), "https://docs.example.test/d/doc-1");
    // Simply appended to the server, these would change where the address points. Text with an "@"
    // turns the real host into a user name, a leading dot lengthens the host name, and ":8443"
    // picks another port.
    for (const char* elsewhere : {"@elsewhere.test/x", ".elsewhere.test/x", ":8443/x", "x:y@elsewhere.test/"})
        EXPECT_EQ(webDocumentAddress(server, elsewhere), "") << elsewhere;
    EXPECT_EQ(webDocumentAddress({}, "/d/doc-1"), "");
}

// The other device closes its copy only when this one holds the document.
TEST_F(RelayOpen, WebDocumentThatDoesNotOpenHereStaysOnTheOtherDevice)
{
    // The first pair has a server but an id that would leave it; the second has a usable id but no
    // server. Both end without an address.
    for (const auto& [server, fileId] : {std::pair<QString, QString>("https://docs.example.test", "@elsewhere.test/x"),
                                         std::pair<QString, QString>("", "/doc-1")}) {
        SCOPED_TRACE(fileId.toStdString());
        plx::config::setValue("pavoHttpsServer/url", server);
        // True says that the request was taken on, not that a page opened, so a caller can't use
        // it to decide whether the other copy may close.
        ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "web_1_1", fileId, "3", "page", {}));
        EXPECT_TRUE(cloud().messages("close_file").empty());
        EXPECT_TRUE(browserTabs().isEmpty());
    }
}

// A web document opens in a browser tab: a whole address as it is, an id on the web-document server, whose other
// device then closes its copy.
TEST_F(RelayOpen, WebDocumentOpensInABrowserTab)
{
    plx::config::setValue("pavoHttpsServer/url", "https://docs.example.test");
    // The id is a whole address in percent-encoding, and the tab is expected to show it decoded.
    ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "web_1_1", "https%3A%2F%2Fweb.example.test%2Fd%2F7", "3",
                                                "page", {}));
    EXPECT_EQ(browserTabs(), QStringList{"https://web.example.test/d/7"});
    EXPECT_TRUE(cloud().messages("close_file").empty()) << "an address of its own names no copy elsewhere";

    ASSERT_TRUE(engine()->openSoftbussDeviceTag(device(), "web_1_2", "/doc-1", "3", "page", {}));
    EXPECT_EQ(browserTabs(), (QStringList{"https://web.example.test/d/7", "https://docs.example.test/doc-1"}));
    EXPECT_EQ(window->centralArea()->currentPage()->type(), KVelkaPluginWidget::pageBrowser);
    // The list covers both openings, so a size of one proves that the whole address caused no
    // message.
    const std::vector<QJsonObject> closes = cloud().messages("close_file");
    ASSERT_EQ(closes.size(), 1u);
    const QJsonObject data = closes[0].value("data").toObject();
    // The message carries the id as it was requested, not the joined address, and the type goes
    // out as the number 3 although the request gave it as text.
    EXPECT_EQ(data.value("fid"), "/doc-1");
    EXPECT_EQ(data.value("uuid"), "web_1_2");
    EXPECT_EQ(data.value("ftype"), 3);
    EXPECT_EQ(cloud().callsOf("sendFileLabelOnlineMsg").back().argument("device_id"), kPeer);
}

// The request names its device by id alone. The engine therefore holds it back, fetches the device
// list and goes on to the tag query once the list contains that id.
TEST_F(RelayOpen, CommandLineRelayAsksForTheDevicesItDoesNotKnow)
{
    KLabelSyncTag request;
    request.deviceId = kPeer;
    request.uuid = "writer_1_1";
    request.fileId = "file-cl";
    request.ftype = "2";
    request.name = "a.txt";
    request.source = "vireo_relay";
    engine()->relaySoftbussDeviceTag(request);
    const auto lists = cloud().callsOf("getSoftBussDeviceList");
    ASSERT_EQ(lists.size(), 1u);
    const QJsonObject known{
        {"identify_info",
         QJsonObject{{"app_id", "qor-dedivo"}, {"user_id", kUser}, {"device_id", kPeer}, {"device_name", "Laptop"}}}};
    // The list travels as JSON text inside the "response" field of the result, so it is serialised
    // here before it is put into the answer.
    const QString response = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"msg", "success"}, {"data", QJsonObject{{"devices", QJsonArray{known}}}}})
            .toJson(QJsonDocument::Compact));

    cloud().answer(lists.front(), true, RecordingFrameProxy::result(0, {{"response", response.toStdString()}}));

    ASSERT_EQ(cloud().callsOf("batchQueryFilesTags").size(), 1u);
    EXPECT_EQ(cloud().callsOf("batchQueryFilesTags").front().argument("fileIds"), "file-cl");
    // The request set no user id; the expected one is that of the listed device.
    EXPECT_EQ(cloud().callsOf("batchQueryFilesTags").front().argument("userId"), kUser);
}

} // namespace
