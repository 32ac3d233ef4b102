/*
 * Follows the labels that open documents send to other devices, as recorded updateFileLabelStatus
 * calls of the cloud proxy. A page is announced with an open command, then sends title, cloud-id
 * and close commands under the same uuid, and most tests compare whole argument maps in the order
 * sent. Fixture variants start the frame without the add-on or with labels switched off. The rest
 * covers incoming broadcasts, browser tabs, and the lookups that lead from a uuid or file id back
 * to a page.
 */
#include "labelsync/document_label_sync.h"
#include "labelsync/work_area_label_sync.h"

#include "frame_with_cloud.h"
#include "support/wait.h"

#include "frame/browser_sub_page.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "runtime/settings.h"
#include "uikit/cloud_svr_proxy.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

using Arguments = std::map<std::string, std::string>;

// Arguments holds std::string, so Qt values are converted before they are compared.
std::string text(const QString& value)
{
    return value.toStdString();
}

class DocumentLabels : public FrameWithCloud
{
protected:
    // Bound while the fixture is constructed, which is before SetUp makes the application.
    KDocumentLabelSync& labels = *KDocumentLabelSync::instance();

    std::vector<Arguments> labelCalls() const { return callsOf("updateFileLabelStatus"); }

    // Builds the complete map of one call, so a missing or extra key fails the comparison too. The
    // file id starts out empty; tests of pages that have one fill it in afterwards.
    static Arguments labelOf(const std::string& cmd, const std::string& type, const QString& uuid,
                             const std::string& name, const std::string& format)
    {
        return {{"cmd", cmd},
                {"fileType", type},
                {"fileId", ""},
                {"uuid", text(uuid)},
                {"name", name},
                {"format", format},
                {"pid", std::to_string(QCoreApplication::applicationPid())}};
    }
};

TEST_F(DocumentLabels, DocumentAnnouncesItsOpeningTitleAndClose)
{
    QSignalSpy updates(&labels, &KDocumentLabelSync::sigFileLabelInfoUpdate);
    auto* page = qobject_cast<KVelkaQorSubPage*>(openDocument("Report"));
    ASSERT_TRUE(page);
    const QString uuid = KDocumentLabelSync::makeFileUuid(page->widgetType(), page);
    // The uuid is made of a type prefix, the process id and the page's address as a decimal
    // number, so it is valid only while this page lives in this process.
    EXPECT_EQ(uuid, QString("writer_%1_%2").arg(QCoreApplication::applicationPid()).arg(qint64(page)));

    // Announced a second time: the title still goes out once.
    labels.onSubPageAdd(page);
    // The file was opened as "Report" without a suffix, so its open label borrowed .docx from the
    // page type; saving as Report.txt changes the title and sends the real suffix.
    ASSERT_TRUE(page->saveAs(page->getDocPath() + ".txt"));
    closeDocument(page);

    const std::vector<Arguments> calls = labelCalls();
    // Open from the tab itself, open from the repeated announcement, one title and one close make
    // four. A title handler connected on both announcements would make five.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], labelOf("open", "1", uuid, "Report.docx", "writer"));
    EXPECT_EQ(calls[1], calls[0]);
    EXPECT_EQ(calls[2], labelOf("title", "0", uuid, "Report.txt", ""));
    EXPECT_EQ(calls[3], labelOf("close", "0", uuid, "", ""));
    EXPECT_EQ(updates.size(), 3) << "every command but the close";
}

class DocumentLabelsStartedLate : public DocumentLabels
{
protected:
    // Has to happen in the constructor: GoogleTest calls SetUp after it, and SetUp reads the flag
    // to choose how the frame starts.
    DocumentLabelsStartedLate() { loadAddOn = false; }
};

TEST_F(DocumentLabelsStartedLate, PageOpenBeforeTheStartGetsItsCloseOnceAnnounced)
{
    KVelkaSubPage* unannounced = openDocument("early.txt");
    KVelkaSubPage* announced = openDocument("later.txt");
    // Started only now, with both pages already open, so neither has been announced.
    labels.init();
    closeDocument(unannounced);
    EXPECT_TRUE(labelCalls().empty()) << "a page that was never announced is not closed";

    // Announces the pages still open, here just later.txt, and from then on its close is reported
    // as well.
    labels.onGetAllLabels();
    const QString uuid = KDocumentLabelSync::makeFileUuid(announced->widgetType(), announced);
    closeDocument(announced);
    const std::vector<Arguments> calls = labelCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], labelOf("open", "1", uuid, "later.txt", "writer"));
    EXPECT_EQ(calls[1].at("cmd"), "close");
    EXPECT_EQ(calls[1].at("uuid"), text(uuid));
}

class DocumentLabelsSwitchedOff : public DocumentLabels
{
protected:
    void SetUp() override
    {
        // Written and synced before the base SetUp, since that starts the add-on which is to find
        // labels switched off.
        plx::KQORCloudSettings settings;
        settings.setValue("usercenter/devices/softbuss_file_label", false);
        settings.sync();
        DocumentLabels::SetUp();
    }
};

TEST_F(DocumentLabelsSwitchedOff, NothingIsAnnounced)
{
    QSignalSpy messages(&labels, &KDocumentLabelSync::sigFileLabelMessageNotice);
    closeDocument(openDocument("a.txt"));
    emit cloud().lumoEventObject()->signal_broadcast("act=broadcast&fileLabelMessageNotice=x");
    EXPECT_TRUE(labelCalls().empty());
    EXPECT_EQ(messages.size(), 0);
}

TEST_F(DocumentLabels, BroadcastHandsOnLabelMessagesAsTheyCame)
{
    QSignalSpy messages(&labels, &KDocumentLabelSync::sigFileLabelMessageNotice);
    QSignalSpy statuses(&labels, &KDocumentLabelSync::sigSoftBussDeviceStatusNotice);
    // Keys match in any letter case, and a value runs from the first equals sign to the next
    // ampersand, so the message is "x=y". The later fileLabelMessageNotice has an empty value and
    // is not handed on, which keeps the count at one.
    emit cloud().lumoEventObject()->signal_broadcast(
        "ACT=BROADCAST&FILELABELMESSAGENOTICE=x=y&softBussDeviceStatusNotice=s&fileLabelMessageNotice=&other=z");
    emit cloud().lumoEventObject()->signal_broadcast("act=broadcast&");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0], "x=y");
    EXPECT_EQ(statuses.size(), 1);
}

TEST_F(DocumentLabels, DocumentTurnedCloudFileCarriesItsId)
{
    auto* page = qobject_cast<KVelkaQorSubPage*>(openDocument("a.txt"));
    ASSERT_TRUE(page);
    const QString uuid = KDocumentLabelSync::makeFileUuid(page->widgetType(), page);
    page->setCloudFileId("CF1");
    const std::vector<Arguments> calls = labelCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Only the id is news here: name and format stay empty, and the uuid ties the call to the
    // label opened before.
    EXPECT_EQ(calls[1], (Arguments{{"cmd", "cloud_file_id"},
                                   {"fileType", "2"},
                                   {"fileId", "CF1"},
                                   {"uuid", text(uuid)},
                                   {"name", ""},
                                   {"format", ""},
                                   {"pid", std::to_string(QCoreApplication::applicationPid())}}));
    EXPECT_EQ(KDocumentLabelSync::findSubPageByFileId("cf1"), page) << "a cloud id in other letter case";
}

// A browser tab carries a label only while its page says it shows a web document of the suite.
TEST_F(DocumentLabels, BrowserTabIsLabelledWhenItsPageReportsAWebDocument)
{
    // Behind the current tab: this test shows no web view.
    KVelkaPage* page = window()->centralArea()->addPage(KVelkaPluginWidget::pageBrowser, "https://example.test/sheet");
    ASSERT_TRUE(page);
    auto* browser = qobject_cast<KVelkaBrowserSubPage*>(page->subPage());
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->isVisible());
    // Announced by hand on top of the add-on's own handling, to show that a repeat neither labels
    // an ordinary web page nor doubles the handlers for the reports below.
    labels.onSubPageAdd(browser);
    EXPECT_TRUE(labelCalls().empty()) << "a page of the open web is no document";

    const QMap<QString, QString> report{{"fileId", "w-1"}, {"fileName", "Budget.xlsx"}, {"fileType", "s"}};
    emit browser->webFileReady(report);
    emit browser->webFileReady(report);
    const QString uuid = KDocumentLabelSync::makeFileUuid(browser->widgetType(), browser);
    // The label takes its id and name from the report rather than from the tab, and "vek" is the
    // application for the xlsx suffix.
    Arguments open = labelOf("open", "3", uuid, "Budget.xlsx", "vek");
    open["fileId"] = "w-1";
    std::vector<Arguments> calls = labelCalls();
    ASSERT_EQ(calls.size(), 2u) << "one label for each report, however often the tab was announced";
    EXPECT_EQ(calls[0], open);
    EXPECT_EQ(calls[1], open);
    EXPECT_EQ(browser->property("webFileName").toString(), "Budget.xlsx");
    EXPECT_EQ(browser->property("webSuffix").toString(), "xlsx");

    // Sent by hand with an unchanged title. Two reports came before it, so a handler connected per
    // report would send two title calls and make four in all.
    emit browser->windowTitleChanged(browser->windowTitle());
    calls = labelCalls();
    ASSERT_EQ(calls.size(), 3u) << "the title is followed once";
    EXPECT_EQ(calls[2], labelOf("title", "0", uuid, text(browser->windowTitle()), ""));
}

// Asked for all labels, a browser tab is announced with its address, which another device can open.
TEST_F(DocumentLabels, ReannouncedBrowserTabCarriesItsAddress)
{
    KVelkaPage* page = window()->centralArea()->addPage(KVelkaPluginWidget::pageBrowser, "https://example.test/a?b=1");
    ASSERT_TRUE(page);
    KVelkaSubPage* browser = page->subPage();
    EXPECT_EQ(KWorkAreaLabelSync::getSubPageUrl(browser), "https://example.test/a?b=1");

    labels.onGetAllLabels();
    Arguments open = labelOf("open", "3", KDocumentLabelSync::makeFileUuid(browser->widgetType(), browser),
                             text(browser->windowTitle()), "web");
    // Without a report from the page there is no document id, so the address fills the file id,
    // the format is "web" and the name is the tab's title.
    open["fileId"] = "https://example.test/a?b=1";
    // Looks for this one call among those recorded, so labels of other pages do not matter.
    EXPECT_THAT(labelCalls(), testing::Contains(open));
}

TEST_F(DocumentLabels, LabelNamesGetTheSuffixOfTheirPageType)
{
    KVelkaSubPage* page = openDocument("plain");
    // The directory is cut off at backslashes as well as slashes, whatever the platform. A name
    // that has a suffix keeps it, one without gets the page type's, and without a page the path
    // comes back unchanged.
    EXPECT_EQ(KDocumentLabelSync::buildFileName(page, "D:\\docs\\a.docx"), "a.docx");
    EXPECT_EQ(KDocumentLabelSync::buildFileName(page, "/home/u/Report"), "Report.docx");
    EXPECT_EQ(KDocumentLabelSync::buildFileName(nullptr, "D:\\docs\\Report"), "D:\\docs\\Report");
    EXPECT_EQ(KDocumentLabelSync::findSubPageByUuid(KDocumentLabelSync::makeFileUuid(page->widgetType(), page)), page);
    // Uuids are compared with letter case, unlike cloud ids, and an empty uuid finds no page.
    EXPECT_EQ(
        KDocumentLabelSync::findSubPageByUuid(KDocumentLabelSync::makeFileUuid(page->widgetType(), page).toUpper()),
        nullptr);
    EXPECT_EQ(KDocumentLabelSync::findSubPageByUuid({}), nullptr);
}

} // namespace
