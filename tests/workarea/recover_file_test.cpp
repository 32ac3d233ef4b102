#include "workarea/work_area_helper.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "frame/work_area_records.h"
#include "manager/frame_run.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "workarea/record_keys.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using RecoverFile = StartedFrame;

KVelkaWorkAreaRecoverItem recordOf(const QString& path)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = "reopened-item";
    record.title = QFileInfo(path).completeBaseName();
    record.suffix = QFileInfo(path).suffix();
    record.pageType = KVelkaPage::pageTypeForSuffix(record.suffix);
    record.filePath = path;
    return record;
}

KVelkaPage* lastPage(KVelkaMainWindow* window)
{
    const auto pages = window->centralArea()->pages();
    return pages.isEmpty() ? nullptr : pages.last();
}

} // namespace

TEST_F(RecoverFile, ModeDecidesWhetherTheReopenedTabBecomesCurrent)
{
    const auto opened = openDocuments({writeDocument("current.txt")});
    auto* centralArea = window()->centralArea();

    ASSERT_TRUE(KVelkaWorkAreaHelper::recoverFile(window(), recordOf(writeDocument("background.txt")),
                                                  KVelkaWorkAreaHelper::kRecoverInBackground, false));
    drainEvents();
    EXPECT_EQ(centralArea->subPages()->currentSubPage(), opened[0]);
    EXPECT_TRUE(subPageOf(window(), writeDocument("background.txt")));

    ASSERT_TRUE(KVelkaWorkAreaHelper::recoverFile(window(), recordOf(writeDocument("front.txt")),
                                                  KVelkaWorkAreaHelper::kRecoverAsCurrent, false));
    drainEvents();
    EXPECT_EQ(centralArea->subPages()->currentSubPage(), subPageOf(window(), writeDocument("front.txt")));
}

TEST_F(RecoverFile, ThePageLearnsTheDocumentsNameAndCloudIdentity)
{
    struct Case
    {
        const char* fileId;
        QVariant fileIdProperty;
    };
    const Case cases[] = {
        {"", QVariant()},
        {"-1", QVariant()},
        {"cloud-42", QString("cloud-42")},
    };
    for (const auto& [fileId, fileIdProperty] : cases) {
        SCOPED_TRACE(fileId);
        const QString name = QString("named%1.txt").arg(fileId);
        auto record = recordOf(writeDocument(name));
        record.extendMap.insert(RecordKey::kFileId, QString(fileId));

        ASSERT_TRUE(
            KVelkaWorkAreaHelper::recoverFile(window(), record, KVelkaWorkAreaHelper::kRecoverAsCurrent, false));

        auto* page = lastPage(window());
        EXPECT_EQ(page->property("File_ID"), fileIdProperty);
        EXPECT_EQ(page->property("fileName").toString(), name);
        EXPECT_EQ(page->property("suffix").toString(), "txt");
    }
    // Only cloud pages of kinds that are not the suite's own documents count where they were opened from.
    EXPECT_TRUE(telemetryEvents("doc_open_source").isEmpty());
}

TEST_F(RecoverFile, ARecordThatCannotBeOpenedLeavesNoTabBehind)
{
    openDocuments({writeDocument("open.txt")});
    const int pages = window()->centralArea()->pageCount();
    auto noFile = recordOf(writeDocument("any.txt"));
    noFile.filePath.clear();
    auto unrecoverable = recordOf(writeDocument("any.txt"));
    unrecoverable.pageType = 68;

    EXPECT_FALSE(KVelkaWorkAreaHelper::recoverFile(window(), noFile, KVelkaWorkAreaHelper::kRecoverAsCurrent, false));
    EXPECT_FALSE(
        KVelkaWorkAreaHelper::recoverFile(window(), unrecoverable, KVelkaWorkAreaHelper::kRecoverAsCurrent, false));
    EXPECT_FALSE(KVelkaWorkAreaHelper::recoverFile(nullptr, recordOf(writeDocument("any.txt")), 0, false));
    drainEvents();

    EXPECT_EQ(window()->centralArea()->pageCount(), pages);
    EXPECT_EQ(window()->centralArea()->currentPage()->subPage(), subPageOf(window(), writeDocument("open.txt")));
}

TEST(FileOpenInTagResponse, TheFirstEntryOfTheFileDecides)
{
    struct Case
    {
        std::string response;
        bool open;
    };
    const Case cases[] = {
        {R"({"tagfiles": [{"fileid": "F1", "status": "open"}]})", true},
        {R"({"tagfiles": [{"fileid": "f1", "status": "OPEN"}]})", true},
        {R"({"tagfiles": [{"fileid": "F1", "status": "closed"}, {"fileid": "F1", "status": "open"}]})", false},
        {R"({"tagfiles": [{"fileid": "F2", "status": "open"}, {"fileid": "F1", "status": "open"}]})", true},
        {R"({"tagfiles": [{"fileId": "F1", "status": "open"}]})", false},
        {R"({"tagfiles": {"fileid": "F1", "status": "open"}})", false},
        {"not json", false},
    };
    for (const auto& [response, open] : cases) {
        SCOPED_TRACE(response);
        EXPECT_EQ(KVelkaWorkAreaHelper::isFileOpenInTagResponse("F1", {{"response", response}}), open);
    }
    EXPECT_FALSE(KVelkaWorkAreaHelper::isFileOpenInTagResponse("F1", {{"other", cases[0].response}}));
    EXPECT_FALSE(KVelkaWorkAreaHelper::isFileOpenInTagResponse("", {{"response", cases[0].response}}));
}
