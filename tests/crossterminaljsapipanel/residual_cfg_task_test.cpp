#include "crossterminaljsapipanel/residual_cfg_task.h"

#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/task_poster.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

using testing::UnorderedElementsAre;

namespace {

class ResidualCfgCleanUp : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = temporaryPath("sync/user");
        QDir().mkpath(folder);
        for (const char* name : {"residual.cfg", "WORKAREA.cfg", "Active.cfg", "111.cfg", "abc.cfg", "222.CFG",
                                 "333.cfg", "444.cfg.bak", "note.txt"}) {
            QFile file(folder + '/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QStringList files() const { return QDir(folder).entryList(QDir::Files); }
    QString residualRecord() const { return folder + "/residual.cfg"; }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    QString folder;
};

} // namespace

TEST_F(ResidualCfgCleanUp, RemovesTheRecordsOfWindowsNoLongerListedAndKeepsTheSharedOnesAndOtherFiles)
{
    const bool notCancelled = false;
    KResidualCfgHelperAsyncTask::removeInvalidFiles({"111", "ABC"}, residualRecord(), notCancelled);
    // The shared records stay in any letter case; so do listed windows and files that are not records.
    EXPECT_THAT(files(), UnorderedElementsAre("residual.cfg", "WORKAREA.cfg", "Active.cfg", "111.cfg", "abc.cfg",
                                              "444.cfg.bak", "note.txt"));

    KResidualCfgHelperAsyncTask::removeInvalidFiles({}, residualRecord(), notCancelled);
    EXPECT_THAT(files(), UnorderedElementsAre("residual.cfg", "WORKAREA.cfg", "Active.cfg", "444.cfg.bak", "note.txt"));
}

TEST_F(ResidualCfgCleanUp, ACancelledTaskTouchesNothing)
{
    const bool cancelled = true;
    KResidualCfgHelperAsyncTask::removeInvalidFiles({}, residualRecord(), cancelled);
    EXPECT_EQ(files().size(), 9);
}

TEST_F(ResidualCfgCleanUp, RunsOnThePosterAndTellsWhenDoneOrAtOnceWithoutOne)
{
    KThreadTaskPoster poster;
    auto* task = new KResidualCfgHelperAsyncTask({"111"}, &poster, residualRecord());
    QSignalSpy done(task, &KResidualCfgHelperAsyncTask::sigRunComplete);
    QPointer<KResidualCfgHelperAsyncTask> guard(task);
    EXPECT_TRUE(task->execute());
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    EXPECT_EQ(done.first().first().toStringList(), QStringList{"111"});
    EXPECT_FALSE(files().contains("333.cfg"));
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));

    // Once the application quits there is no poster: the task is done at once and nothing is removed.
    QFile(folder + "/555.cfg").open(QIODevice::WriteOnly);
    auto* late = new KResidualCfgHelperAsyncTask({}, nullptr, residualRecord());
    QSignalSpy lateDone(late, &KResidualCfgHelperAsyncTask::sigRunComplete);
    EXPECT_FALSE(late->execute());
    ASSERT_TRUE(waitUntil([&] { return lateDone.count() == 1; }));
    EXPECT_TRUE(files().contains("555.cfg"));
}
