/*
 * Checks how windows, documents and recorded items are named and found again, and how a recorded
 * document is reopened. Tests that need a window use a fixture that builds the frame's application
 * and one main window; the matching, JSON and device tests work on plain values. Where a function
 * shows its choice only in the log, the test counts log lines holding a given text. Settings and
 * files go to the temporary home.
 */
#include "workarea/cross_terminal_util.h"

#include "labelsync/label_sync_records.h"
#include "manager/plugin_settings.h"
#include "support/recorded_lines.h"
#include "support/temporary_home.h"
#include "support/with_frame.h"
#include "workarea/work_area_item.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/sub_page.h"
#include "frame/work_area_records.h"
#include "runtime/config.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <memory>

using namespace KCrossTerminalUtil;

namespace {

class CrossTerminal : public WithFrame
{
protected:
    // The base class is built first, so the application exists by the time this member asks it for
    // a window.
    KVelkaMainWindow* window = application.createMainWindow();

    KVelkaSubPage* openDocument(const QString& name) { return openFile(window, temporaryPath(name)); }
};

KVelkaWorkAreaRecoverItem record(const QString& id, int pageType, const QString& path, const QString& fileId = {})
{
    KVelkaWorkAreaRecoverItem item;
    item.id = id;
    item.pageType = pageType;
    item.filePath = path;
    // Without a file id the key is left out altogether, so such a record differs from one that
    // holds an empty value.
    if (!fileId.isEmpty())
        item.extendMap.insert("fileId", fileId);
    return item;
}

} // namespace

TEST_F(CrossTerminal, AWindowIsNamedByProcessAndAddressHereOnly)
{
    const QString uuid = mainWindowUuid(window);
    EXPECT_EQ(uuid, QString::number(QCoreApplication::applicationPid()) + '_'
                        + QString::number(reinterpret_cast<qint64>(window)));
    EXPECT_EQ(mainWindowUuid(nullptr), "");
    EXPECT_EQ(findMainWindowByUuid(uuid), window);
    // Only the process part is swapped: "4711_9400" becomes "1_9400". The address still belongs to
    // a live window, so the process number alone must rule it out.
    EXPECT_EQ(findMainWindowByUuid(uuid.section('_', 1).prepend("1_")), nullptr) << "another process";
    EXPECT_EQ(findMainWindowByUuid({}), nullptr);

    KVelkaSubPage* subPage = openDocument("report.txt");
    ASSERT_NE(subPage, nullptr);
    EXPECT_EQ(getMainWindowUuid(subPage), uuid);
    EXPECT_EQ(getMainWindowUuid(nullptr), uuid) << "the current window";
}

TEST_F(CrossTerminal, ADocumentIsFoundByItsIdentityInAnyLetterCase)
{
    KVelkaSubPage* subPage = openDocument("notes.txt");
    ASSERT_NE(subPage, nullptr);
    const QString uuid = subPageUuid(subPage);
    // The kind of document leads the name, followed by the process number. The search below gets
    // the whole name in upper case, prefix included.
    EXPECT_TRUE(uuid.startsWith("writer_" + QString::number(QCoreApplication::applicationPid()) + '_'));
    EXPECT_EQ(findSubPageByUuid(uuid.toUpper()), subPage);

    KVelkaSubPage* start = startPage(window);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(subPageUuid(start), "");
    // The start page has no name of its own, so one is put together from its real address. Even
    // with a live address and the right process it must find nothing.
    const QString made = "unknown_" + QString::number(QCoreApplication::applicationPid()) + '_'
                         + QString::number(reinterpret_cast<qint64>(start));
    EXPECT_EQ(findSubPageByUuid(made), nullptr) << "a start page is never found";
}

TEST(RecoverItems, MatchTheSameDocumentOfTheSameKind)
{
    // Each entry can be matched in a different way: the first by id or path, the second by a
    // Windows path, the third by file id, as its path is empty.
    const QList<KVelkaWorkAreaRecoverItem> list{
        record("1", 3, "/home/u/A.txt"),
        record("2", 4, "C:\\Docs\\Budget.vek"),
        record("3", 17, "", "9001"),
    };
    EXPECT_TRUE(isRecoverItemInList(record("1", 3, ""), list));
    EXPECT_FALSE(isRecoverItemInList(record("1", 4, ""), list)) << "same id, other kind";
    EXPECT_TRUE(isRecoverItemInList(record("", 3, "/home/u/A.txt"), list));
    EXPECT_FALSE(isRecoverItemInList(record("", 3, "/home/u/a.txt"), list)) << "two files here";
    // A path with a drive letter is compared without regard to letter case or the direction of its
    // slashes, unlike the "/home" path above, where case tells two files apart.
    EXPECT_TRUE(isRecoverItemInList(record("", 4, "c:/docs/budget.VEK"), list));
    EXPECT_TRUE(isRecoverItemInList(record("", 17, "", "9001"), list));
    EXPECT_FALSE(isRecoverItemInList(record("", 17, "", "9002"), list));
    EXPECT_FALSE(isRecoverItemInList(record("", 3, ""), list)) << "nothing to match by";
}

TEST(RecoverItems, FindTheLiveItemOfTheSameDocumentOfAnyKind)
{
    // The caller holds the returned item and has to keep it alive during the search, because the
    // list below stores only guarded pointers.
    const auto item = [](const KVelkaWorkAreaRecoverItem& record) {
        auto live = std::make_unique<KVelkaWorkAreaItem>();
        live->setRecoverItem(record);
        return live;
    };
    KVelkaWorkAreaRecoverItem page = record("", 11, "");
    page.extendMap.insert("url", "https://example.org/a");
    const auto byId = item(record("1", 3, "/home/u/A.txt"));
    const auto byFileId = item(record("2", 17, "", "9001"));
    const auto byUrl = item(page);
    auto gone = std::make_unique<KVelkaWorkAreaItem>();
    const QList<QPointer<KVelkaWorkAreaItem>> items{gone.get(), byId.get(), byFileId.get(), byUrl.get()};
    // Destroyed after the list was made, so the first entry is now a null pointer that each search
    // has to step over.
    gone.reset();

    KVelkaWorkAreaItem* found = nullptr;
    // The kind plays no part in this search, whereas isRecoverItemInList refuses the same id with
    // another kind.
    EXPECT_TRUE(findWorkAreaItem(record("1", 4, ""), items, &found)) << "same id, other kind";
    EXPECT_EQ(found, byId.get());
    EXPECT_TRUE(findWorkAreaItem(record("", 3, "/home/u/A.txt"), items, &found));
    EXPECT_EQ(found, byId.get());
    EXPECT_TRUE(findWorkAreaItem(record("", 4, "", "9001"), items, &found));
    EXPECT_EQ(found, byFileId.get());
    EXPECT_TRUE(findWorkAreaItem(page, items, &found)) << "found by its address alone";
    EXPECT_EQ(found, byUrl.get());
    // The item is optional: with a null pointer the caller just learns whether there is a match.
    EXPECT_TRUE(findWorkAreaItem(page, items, nullptr));

    // Cleared first, so that the last check shows that neither miss wrote an item.
    found = nullptr;
    EXPECT_FALSE(findWorkAreaItem(record("", 3, "/home/u/a.txt"), items, &found)) << "two files here";
    // Two of the live items have an empty path as well, so empty values must not count as equal.
    EXPECT_FALSE(findWorkAreaItem(record("", 3, ""), items, &found)) << "nothing to match by";
    EXPECT_EQ(found, nullptr);
}

TEST_F(CrossTerminal, TheEntranceSwitchIsReadOnce)
{
    KVelkaWorkAreaSettings().setValue("crossTerminalEntranceVisible", false);
    EXPECT_FALSE(isCrossTerminalAvailable());
    // The first answer is kept, so switching the setting on changes nothing, and the single log
    // line shows that the second call did not read it again.
    KVelkaWorkAreaSettings().setValue("crossTerminalEntranceVisible", true);
    EXPECT_FALSE(isCrossTerminalAvailable());
    EXPECT_EQ(logLinesWith("I crossterminalpanel: isCrossTerminalAvailable isEntranceVisibleInReg: 0").size(), 1);
}

TEST(CrossTerminalDevice, TheMakerCountsInAnyLetterCase)
{
    const QString folder = temporaryPath("dmi");
    QDir().mkpath(folder);
    // Makes the device check read its vendor file from a folder of the test. The folder is still
    // empty for the first call, which must answer false.
    qputenv("KVELKA_DMI_DIR", QFile::encodeName(folder));
    EXPECT_FALSE(isVireoDevice());
    QFile file(folder + "/sys_vendor");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vireo\n");
    file.close();
    // The same call now answers true, so the earlier false was not kept. Neither the lower case
    // nor the line end in the file gets in the way.
    EXPECT_TRUE(isVireoDevice());
}

TEST_F(CrossTerminal, TheStartUpActionMustBeginWithLabelSyncExactly)
{
    application.startupInfo()->setSoftbusAction("labelsync&relay_file&x&t");
    // The action comes back whole, prefix included. A prefix that differs only in letter case
    // gives an empty string.
    EXPECT_EQ(getLabelSyncSoftbusAction(), "labelsync&relay_file&x&t");
    application.startupInfo()->setSoftbusAction("LabelSync&relay_file&x&t");
    EXPECT_EQ(getLabelSyncSoftbusAction(), "");
}

TEST_F(CrossTerminal, ARecordedDocumentOpensFromTheCloudOnlyWithANumericIdAndNotRoaming)
{
    const QString path = temporaryPath("reopened.txt");
    // The file has to exist, since the local cases expect a tab to open for it.
    QFile(path).open(QIODevice::WriteOnly);
    const auto isOpen = [this] {
        const auto subPages = window->centralArea()->subPages()->subPageList();
        return std::any_of(subPages.begin(), subPages.end(), [](const QPointer<KVelkaSubPage>& subPage) {
            return subPage && subPage->windowTitle().contains("reopened");
        });
    };
    struct Case
    {
        const char* fileId;
        const char* roaming; // nullptr: no "isRoaming" value
        bool fromCloud;
    };
    // Only a file id that is a number other than zero leads to the cloud, and only if "isRoaming"
    // is missing or "0". So "0" and "a1b2" open locally, and so does "123" with "isRoaming" set to
    // "1".
    const Case cases[] = {
        {"", nullptr, false}, {"0", nullptr, false},  {"a1b2", nullptr, false},
        {"123", "1", false},  {"123", nullptr, true}, {"123", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fileId " << c.fileId << ", isRoaming " << (c.roaming ? c.roaming : "-"));
        KVelkaWorkAreaRecoverItem item = record("42", 3, path, c.fileId);
        item.title = "reopened";
        if (c.roaming)
            item.extendMap.insert("isRoaming", c.roaming);
        const QString cloudLine = "KCrossTerminalUtil::tryToOpenFile, try open roaming doc, itemId: 42, title: "
                                  "reopened, pageType: pageQor, fileid: 123, url: ";
        const QString localLine =
            "KCrossTerminalUtil::tryToOpenFile, try open local doc, itemId: 42, title: reopened, pageType: pageQor";
        // The log keeps the lines of earlier cases, so each case compares growth, not totals: the
        // first one adds one local line and no cloud line.
        const auto cloudLines = logLinesWith(cloudLine).size();
        const auto localLines = logLinesWith(localLine).size();
        tryToOpenFile(window, item, KVelkaPage::ProxyDefault);
        EXPECT_EQ(logLinesWith(cloudLine).size(), cloudLines + (c.fromCloud ? 1 : 0));
        EXPECT_EQ(logLinesWith(localLine).size(), localLines + (c.fromCloud ? 0 : 1));
        if (c.fromCloud) {
            EXPECT_FALSE(isOpen()) << "the local copy is not opened";
        } else {
            EXPECT_TRUE(isOpen());
            for (KVelkaPage* page : window->centralArea()->pages())
                if (page->subPage() && page->subPage()->windowTitle().contains("reopened"))
                    delete page;
        }
    }
    // Nothing is expected afterwards: the call merely has to return when there is no window.
    tryToOpenFile(nullptr, record("42", 3, path), KVelkaPage::ProxyDefault);
}

TEST_F(CrossTerminal, TheStartPageBecomesCurrent)
{
    // Another tab is opened first, so that the start page has to be brought to the front and is
    // not current already.
    openDocument("other.txt");
    showStartPage(window);
    KVelkaPage* current = window->centralArea()->currentPage();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->type(), 0);
    showStartPage(nullptr);
}

TEST(CrossTerminalJson, ParsesOnlyObjectsAndSaysWhyNot)
{
    // The second argument names the caller and begins the log line. Each failing call below uses a
    // name of its own, so its line can be counted apart from the others.
    EXPECT_EQ(parseJsonObject(R"({"a": 1})", "caller"), QJsonObject({{"a", 1}}));
    EXPECT_TRUE(parseJsonObject("", "json-empty").isEmpty());
    EXPECT_EQ(logLinesWith("json-empty : empty content for parsing").size(), 1);
    // An array is valid JSON but no object, so it gets a message of its own; only text that cannot
    // be parsed is logged with an error code.
    EXPECT_TRUE(parseJsonObject("[1, 2]", "json-array").isEmpty());
    EXPECT_EQ(logLinesWith("json-array : empty or invalid json content").size(), 1);
    EXPECT_TRUE(parseJsonObject("{not json", "json-broken").isEmpty());
    EXPECT_EQ(logLinesWith("json-broken : errorCode: ").size(), 1);
}

TEST_F(CrossTerminal, TheDrawingEntryIsNotForMultiLanguageBuilds)
{
    plx::config::setValue("switch/I18nVersion", true);
    KQuanbyDrawUtil::handleQuanbyDrawEntryPlugin(3);
    // The log line is the only trace of the refusal that the test looks at.
    EXPECT_EQ(
        logLinesWith("KQuanbyDrawUtil::handleQuanbyDrawEntryPlugin QuanbyDraw not supported by Multi-Lang").size(), 1);
}

TEST(CrossTerminalResources, LieInTheAddOnsResourcesFolder)
{
    // Only the end of the path is compared, because the part before it depends on where the add-on
    // lies.
    EXPECT_TRUE(resourceFilePath("mui/default/icons.data").endsWith("/kvelkaworkarea/mui/default/icons.data"));
}

TEST(CrossTerminalDevice, ADeviceObjectFillsOnlyWhatItHolds)
{
    const QJsonObject full = QJsonDocument::fromJson(R"({"status": 1, "register_time": 1700000000,
        "identify_info": {"app_id": "qor", "user_id": "u1", "device_id": "d1", "device_name": "Laptop"},
        "client_info": {"type": "pc"}})")
                                 .object();
    // One device is filled twice, so that the second parse shows which fields are overwritten and
    // which are kept.
    KLabelSyncDevice device;
    ASSERT_TRUE(parseSoftBusDeviceInfo(full, &device));
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.registerTime, 1700000000);
    EXPECT_EQ(device.appId, "qor");
    EXPECT_EQ(device.userId, "u1");
    EXPECT_EQ(device.deviceId, "d1");
    EXPECT_EQ(device.deviceName, "Laptop");
    EXPECT_EQ(device.deviceType, "pc");

    // A later object without identity or client parts keeps those fields; mistyped numbers read as 0.
    const QJsonObject partial = QJsonDocument::fromJson(R"({"status": "2", "identify_info": {}})").object();
    ASSERT_TRUE(parseSoftBusDeviceInfo(partial, &device));
    // The status is the string "2", which is no number and so reads as 0. The time is missing and
    // also becomes 0, replacing 1700000000: both numbers are written on each parse, unlike the
    // texts.
    EXPECT_EQ(device.status, 0);
    EXPECT_EQ(device.registerTime, 0);
    EXPECT_EQ(device.deviceId, "d1");
    EXPECT_EQ(device.deviceType, "pc");

    EXPECT_FALSE(parseSoftBusDeviceInfo(full, nullptr));
}
