/*
 * Tests the pictures of tabs: taking one when a tab is left, writing it to the preview folder,
 * reading it back and clearing out old files. Pictures are announced by updateFinished in the
 * event loop, while file work runs as tasks on the poster's worker. The tests therefore wait for
 * the two separately, with waitUntil for signals and callbacks and waitForPoster for files. The
 * fixture switches the cross-terminal entrance off before the start, because no thumbnail manager
 * exists with it on.
 */
#include "workarea/thumbnail_mgr.h"

#include "frame/application.h"
#include "frame/resource_manager.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "runtime/dirs.h"
#include "support/wait.h"
#include "uikit/lite_style.h"
#include "uikit/task_poster.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

#include <future>

using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class Thumbnails : public StartedFrame
{
protected:
    void SetUp() override
    {
        // Pictures of tabs are for the work-area popup, which only the entrance switched off shows.
        setPluginSetting("crossTerminalEntranceVisible", false);
        StartedFrame::SetUp();
    }

    // Dereferences without a check, which holds only in this fixture: with the entrance on,
    // getThumbnailMgr returns null.
    KVelkaWorkAreaThumbnailMgr& thumbnails() { return *manager().getThumbnailMgr(); }

    KThreadTaskPoster& poster() { return *application().resourceManager()->taskPoster(); }

    /// Returns once every task posted so far has run, without turning the event loop.
    void waitForPoster()
    {
        std::promise<void> done;
        // The worker takes tasks in turn, so this one runs after everything posted earlier. The
        // promise can live on the stack because the function waits for it before returning.
        poster().postTask([&done](const volatile bool&) { done.set_value(); }, KTHREAD_TASK_LOCATION);
        done.get_future().wait();
    }

    /// Holds the poster's worker until the gate opens.
    std::shared_future<void> blockPoster(std::promise<void>& gate)
    {
        std::shared_future<void> opened = gate.get_future().share();
        // The future is captured by value, so the task does not depend on this function's locals
        // while it waits.
        poster().postTask([opened](const volatile bool&) { opened.wait(); }, KTHREAD_TASK_LOCATION);
        return opened;
    }

    /// Two tabs, the second one current: the first one's picture is kept and written.
    std::pair<KVelkaSubPage*, KVelkaSubPage*> twoTabs()
    {
        KVelkaSubPage* first = openDocuments({writeDocument("first.txt")}).value(0);
        // Opening the second tab is what makes the first one be left and pictured, so the spy has
        // to be in place before that.
        QSignalSpy taken(&thumbnails(), &KVelkaWorkAreaThumbnailMgr::updateFinished);
        KVelkaSubPage* second = openDocuments({writeDocument("second.txt")}).value(0);
        EXPECT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
        return {first, second};
    }

    QString previewFolder() const { return plx::dirs::dedivoHome() + "/workarea/preview"; }
    QString pictureFile(const QString& id) const { return previewFolder() + '/' + id + ".png"; }

    static QStringList picturesUnder(const QString& folder)
    {
        QStringList found;
        QDirIterator files(folder, {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            found.append(QDir(folder).relativeFilePath(files.next()));
        return found;
    }
};

} // namespace

TEST_F(Thumbnails, APictureOfTheTabLeftIsWrittenAndReadBackWhileFilesOfGoneItemsAreDeleted)
{
    const auto [first, second] = twoTabs();
    const QString firstId = first->getWorkAreaItemId();
    const QImage taken = thumbnails().getImage(firstId);
    ASSERT_FALSE(taken.isNull());
    EXPECT_EQ(qMin(taken.width(), taken.height()), int(KLiteStyle::dpiScaled(56))) << "scaled to cover a square";
    // The picture is in memory as soon as it is announced, but its file is written by the worker.
    waitForPoster();
    ASSERT_TRUE(QFile::exists(pictureFile(firstId)));

    const QString secondId = second->getWorkAreaItemId();
    ASSERT_TRUE(QFile::copy(pictureFile(firstId), pictureFile(secondId)));
    // This id belongs to no open tab and is not in the restore list, so its file is the one that
    // must go. The second tab's file is not in the list either, yet it stays because its item
    // still exists.
    ASSERT_TRUE(QFile::copy(pictureFile(firstId), pictureFile("1600000000123")));

    KVelkaWorkAreaThumbnailMgr later;
    later.init();
    bool restored = false;
    // The second id has no file, and the callback must come all the same.
    later.restoreImageListAsyn({firstId, "1600000000456"}, [&] { restored = true; });
    ASSERT_TRUE(waitUntil([&] { return restored; }));

    EXPECT_EQ(later.getImage(firstId).size(), taken.size());
    EXPECT_TRUE(later.getImage(secondId).isNull()) << "kept, but not asked for";
    EXPECT_THAT(QDir(previewFolder()).entryList(QDir::Files),
                UnorderedElementsAre(firstId + ".png", secondId + ".png"));
}

TEST_F(Thumbnails, AnIdThatIsNoPlainFileNameComesNearNoFile)
{
    const auto [first, second] = twoTabs();
    waitForPoster();
    QDir(previewFolder()).removeRecursively();
    const QString outside = plx::dirs::dedivoHome() + "/workarea/escape.png";
    // From the preview folder, "../escape" leads to exactly this file, so a careless write or read
    // would touch it.
    ASSERT_TRUE(thumbnails().getImage(first->getWorkAreaItemId()).save(outside));

    // Covers parent and sub folders, the dot names, an empty id, a backslash and an embedded zero
    // character.
    const QStringList hostile{"../escape", "sub/escape", "..", ".", "", "a\\escape", QString("nul") + QChar::Null};
    for (const QString& id : hostile) {
        EXPECT_FALSE(KVelkaWorkAreaThumbnailMgr::isThumbnailFileId(id)) << id.toStdString();
        // Giving the tab such an id makes the manager take and keep a picture under it, with
        // saving requested, so every id goes the whole way to the file step.
        second->setWorkAreaItemId(id);
        QSignalSpy taken(&thumbnails(), &KVelkaWorkAreaThumbnailMgr::updateFinished);
        thumbnails().updateSubPagePixmap(second, /*save=*/true);
        ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
    }
    bool restored = false;
    thumbnails().restoreImageListAsyn({"../escape"}, [&] { restored = true; });
    ASSERT_TRUE(waitUntil([&] { return restored; }));
    waitForPoster();

    EXPECT_THAT(picturesUnder(plx::dirs::dedivoHome()), UnorderedElementsAre("workarea/escape.png"));
    EXPECT_FALSE(thumbnails().getImage("../escape").isNull()) << "kept in memory only";
    EXPECT_TRUE(KVelkaWorkAreaThumbnailMgr::isThumbnailFileId("1600000000123"));
}

TEST_F(Thumbnails, TasksOfAManagerDeletedMeanwhileTouchNothingOfIt)
{
    const auto [first, second] = twoTabs();
    waitForPoster();
    // With the folder emptied, any picture found at the end must come from a task that ran for a
    // deleted manager.
    QDir(previewFolder()).removeRecursively();
    bool called = false;

    // Tasks that start after the deletion.
    auto* queued = new KVelkaWorkAreaThumbnailMgr;
    queued->init();
    QSignalSpy taken(queued, &KVelkaWorkAreaThumbnailMgr::updateFinished);
    queued->updateSubPagePixmap(first, /*save=*/false);
    // The picture must be in memory before the save is queued, or there would be nothing to write.
    ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
    std::promise<void> gate;
    // With the worker held, the save and the restore both stay queued until the manager is gone;
    // opening the gate then lets them run.
    blockPoster(gate);
    queued->savePixmapCache(first->getWorkAreaItemId());
    queued->restoreImageListAsyn({first->getWorkAreaItemId()}, [&] { called = true; });
    delete queued;
    gate.set_value();
    waitForPoster();

    // A task that has run, its answer not yet delivered.
    auto* answered = new KVelkaWorkAreaThumbnailMgr;
    answered->init();
    answered->restoreImageListAsyn({first->getWorkAreaItemId()}, [&] { called = true; });
    // Waits without turning the event loop, so the task is finished while its answer is still
    // undelivered. The later drainEvents would deliver it if the deletion had not cancelled it.
    waitForPoster();
    delete answered;
    drainEvents();

    EXPECT_FALSE(called);
    EXPECT_THAT(picturesUnder(previewFolder()), IsEmpty());
}

TEST_F(Thumbnails, EachTabLeftIsTakenOnceAndActivatingTheCurrentTabTakesNothing)
{
    const auto [first, second] = twoTabs();
    QSignalSpy taken(&thumbnails(), &KVelkaWorkAreaThumbnailMgr::updateFinished);
    second->activate();
    first->activate();
    first->activate();
    second->activate();
    EXPECT_TRUE(waitUntil([&] { return taken.size() >= 2; }));
    // Waiting ends at the second picture; draining gives an unwanted third one the chance to
    // arrive before the exact count is checked.
    drainEvents();
    EXPECT_EQ(taken.size(), 2) << "second left, then first left; first activated again took nothing";
    EXPECT_FALSE(thumbnails().getImage(second->getWorkAreaItemId()).isNull());
}

// Uses the base fixture directly, so the entrance is not switched off. Two tabs are opened as in
// the other tests, and not even the folder for pictures may appear.
TEST_F(StartedFrame, WithTheCrossTerminalEntranceOnNoPicturesAreTaken)
{
    EXPECT_EQ(manager().getThumbnailMgr(), nullptr);
    openDocuments({writeDocument("first.txt")});
    openDocuments({writeDocument("second.txt")});
    EXPECT_FALSE(QDir(plx::dirs::dedivoHome() + "/workarea").exists());
}
