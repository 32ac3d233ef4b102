#include "crossterminaljsapipanel/integrated_panel_fixture.h"

#include "frame/sync_settings.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/work_area.h"

#include <gmock/gmock.h>

#include <QFileInfo>

using testing::Contains;
using testing::ElementsAre;

namespace {

/// A window of three documents closed in an earlier run.
class ClosedWindow : public IntegratedPanel
{
protected:
    void SetUp() override
    {
        IntegratedPanel::SetUp();
        closeWindow(windowWith({"one.txt", "two.txt", "three.txt"}));
        restart();
        residualId = closedWindowId();
        ASSERT_FALSE(residualId.isEmpty());
    }

    KVelkaWorkArea* sharedArea() const
    {
        return manager().getResidualWorkArea(manager().getResidualWorkAreaId(manager().getResidualUserId()));
    }

    QString residualId;
};

} // namespace

TEST_F(ClosedWindow, ListsItsDocumentsInTabOrderAndReopensOnceUntilListedAgain)
{
    ASSERT_EQ(call("getResidualWindowTabList", {{"residualId", residualId}}), 0);
    EXPECT_THAT(values(answer().value("close").toArray(), "name"), ElementsAre("one.txt", "two.txt", "three.txt"));

    ASSERT_EQ(call("openFiles", {{"residualId", residualId}}), 0) << error.toText().toStdString();
    EXPECT_EQ(call("openFiles", {{"residualId", residualId}}), 1);
    EXPECT_EQ(error.toText(), QStringLiteral("openFiles, strResidualId: %1 workArea is had opened").arg(residualId));
}

TEST_F(ClosedWindow, ReopenedAndStillOpenItIsNotListedAgainAndKeepsSavingAsAWindow)
{
    const int windowsBefore = windows().size();
    ASSERT_EQ(call("openFiles", {{"residualId", residualId}}), 0) << error.toText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return windows().size() == windowsBefore + 1; }));
    KVelkaMainWindow* reopened = windows().last();
    ASSERT_TRUE(waitUntil([&] { return shownDocuments(reopened).size() == 3; }));
    KVelkaWorkArea* area = currentArea(reopened);
    ASSERT_TRUE(area);

    // A page that still shows the window among the closed ones unfolds it.
    ASSERT_EQ(call("getResidualWindowTabList", {{"residualId", residualId}}), 0);
    EXPECT_TRUE(answer().isEmpty());
    EXPECT_FALSE(area->isResidual());
    EXPECT_EQ(call("openFiles", {{"residualId", residualId}}), 1);
    EXPECT_EQ(error.toText(), QStringLiteral("openFiles, strResidualId: %1 workArea is had opened").arg(residualId));

    // Its documents are the window's, which comes back after a crash.
    openDocuments({writeDocument("four.txt")}, reopened);
    ASSERT_TRUE(waitForWrite(area));
    EXPECT_THAT(workAreaSettings()->data()->childGroups(), Contains(area->getUid()));
    EXPECT_THAT(storedItemIds(area), testing::SizeIs(4));
}

TEST_F(ClosedWindow, IdsThatNameNoClosedWindowAnswerNothingAndChangeNothing)
{
    const QString shared = sharedArea()->getUid();
    for (const QString& id :
         {QStringLiteral("residual"), QStringLiteral("../../etc/passwd"), QStringLiteral("12a"), shared}) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_EQ(call("getResidualWindowTabList", {{"residualId", id}}), 0);
        EXPECT_TRUE(answer().isEmpty());
        EXPECT_EQ(call("openFiles", {{"residualId", id}}), 1);
        const QString expected =
            id == shared ? QStringLiteral("openFiles, strResidualId: %1 workArea is not exist").arg(id)
                         : QStringLiteral("KVelkaCrossTerminalPanelJsHandle::openFiles, getResidualCfgFilePath file "
                                          "not exists strResidualId: %1, residualCfgFile: ")
                               .arg(id);
        EXPECT_EQ(error.toText(), expected);
    }
    // The shared list is still the list of closed documents: a tab closed now is listed with the window.
    EXPECT_EQ(sharedArea()->getResidualType(), KVelkaWorkArea::UserResidual);
    openDocuments({writeDocument("later.txt")});
    closeTab(subPageOf(window(), writeDocument("later.txt")));
    EXPECT_THAT(values(tabList().value("close").toArray(), "name"), Contains("later.txt"));
    EXPECT_EQ(closedWindowId(), residualId);
}

TEST_F(ClosedWindow, WhoseRecordHoldsNoDocumentsIsNotReopenedAndKeepsItsRecord)
{
    ISyncSettingsController* record = manager().getResidualSettings(/*useSettingsUser=*/false, residualId);
    ASSERT_TRUE(record && record->data());
    {
        KSyncSettingsGroupGuard area(record->data(), residualId);
        record->data()->removeGroups(record->data()->childGroups());
    }
    const QString path = manager().getResidualCfgFilePath(residualId);
    ASSERT_TRUE(QFileInfo::exists(path));

    EXPECT_EQ(call("openFiles", {{"residualId", residualId}}), 1);
    EXPECT_EQ(error.toText(), QStringLiteral("openFiles, strResidualId: %1 workArea is not exist").arg(residualId));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(closedWindowId(), residualId);
}
