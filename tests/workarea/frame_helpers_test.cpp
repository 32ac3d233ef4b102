#include "workarea/work_area_helper.h"

#include "support/temporary_home.h"
#include "support/with_frame.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/sub_page.h"
#include "uikit/cache_files.h"

#include <QDir>
#include <QFile>

using namespace KVelkaWorkAreaHelper;

namespace {

class FrameHelpers : public WithFrame
{
protected:
    KVelkaMainWindow* window = application.createMainWindow();

    KVelkaSubPage* open(const QString& path) { return openFile(window, path); }
};

} // namespace

TEST_F(FrameHelpers, WorkAreasFollowDocumentsButNotTheStartPage)
{
    KVelkaSubPage* document = open(temporaryPath("doc.txt"));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(isWorkAreaSubPageType(document));
    EXPECT_TRUE(isWorkAreaSubPageType(nullptr));
    KVelkaSubPage* start = startPage(window);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(isWorkAreaSubPageType(start));
}

TEST_F(FrameHelpers, APrintTemporaryDocumentIsOneOfTheSignedInUsersPrintFolder)
{
    accounts().signIn("printer");
    const QString folder = KCachePathMaker::getUserCacheFileRootPath("printer") + "/qorDocsPrintTmp";
    KVelkaSubPage* printed = open(folder + "/print.txt");
    ASSERT_NE(printed, nullptr);
    EXPECT_TRUE(isPrintTempDocument(printed));
    KVelkaSubPage* kept = open(temporaryPath("kept.txt"));
    EXPECT_FALSE(isPrintTempDocument(kept));
    EXPECT_FALSE(isPrintTempDocument(nullptr));
}

TEST_F(FrameHelpers, TellWhatTheStartUpAsksFor)
{
    EXPECT_FALSE(isStartupNeedOpenFile());
    application.startupInfo()->setFiles({temporaryPath("a.txt")});
    EXPECT_TRUE(isStartupNeedOpenFile());
    EXPECT_FALSE(hasBackupRecoverItems()) << "no earlier run crashed";
}

TEST_F(FrameHelpers, HideTabsUnderAReasonOfTheirOwn)
{
    const int controlType = getWorkAreaSubPageControlType();
    EXPECT_NE(controlType, 0);
    EXPECT_EQ(getWorkAreaSubPageControlType(), controlType);

    KVelkaSubPage* document = open(temporaryPath("hidden.txt"));
    ASSERT_NE(document, nullptr);
    document->setVisible(controlType, false);
    EXPECT_FALSE(document->isVisible());
    document->setVisible(controlType, true);
    EXPECT_TRUE(document->isVisible());
}
