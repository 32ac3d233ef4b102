#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "frame/sync_settings.h"
#include "frame/sync_settings_store.h"
#include "frame/work_area_manager_proxy.h"
#include "manager/settings_wrapper.h"
#include "manager/work_area_manager.h"
#include "runtime/dirs.h"
#include "support/save_prompt_answer.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"

#include <QDir>
#include <QPointer>

namespace {

constexpr auto kUser = "alice";

// What the frame does when another user signs in: the wrapper's slot is reached by name only.
void announceUserChange()
{
    auto* wrapper = KVelkaWorkAreaManager::instance()->getSettingsWrapper();
    ASSERT_TRUE(QMetaObject::invokeMethod(wrapper, "onUserChanged"));
}

} // namespace

class UserChange : public FrameRun
{
protected:
    void signIn() { application().getAccountSDK()->signIn(kUser); }
};

TEST_F(UserChange, ClosesTheOtherWindowsAndRestoresIntoTheCurrentOne)
{
    start();
    QPointer<KVelkaMainWindow> second = newWindow();
    QPointer<KVelkaMainWindow> current = newWindow();
    ASSERT_EQ(application().currentMainWindow(), current);
    QPointer<KVelkaMainWindow> first = windows().first();
    QPointer<KVelkaWorkArea> oldArea = currentArea(current);

    signIn();
    announceUserChange();
    EXPECT_TRUE(manager().isSettingsChanging());
    ASSERT_TRUE(waitUntil([&] { return !manager().isSettingsChanging(); }));

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    ASSERT_TRUE(current);
    EXPECT_EQ(windows(), QList<KVelkaMainWindow*>{current});
    EXPECT_FALSE(oldArea) << "the old user's areas are released";
    ASSERT_TRUE(currentArea(current));
    EXPECT_TRUE(currentArea(current)->isDefault());
    EXPECT_EQ(manager().getWorkAreaSettings()->userId(), kUser);
}

TEST_F(UserChange, AWindowWhoseUserKeepsADocumentStaysShownAndTheChangeEnds)
{
    start();
    QPointer<KVelkaMainWindow> other = window();
    auto* document =
        qobject_cast<KVelkaQorSubPage*>(openDocuments({writeDocument("kept.txt", "saved")}, other).value(0));
    ASSERT_TRUE(document);
    document->setText("only here");
    QPointer<KVelkaMainWindow> current = newWindow();
    ASSERT_EQ(application().currentMainWindow(), current);
    // A file where the folder of copies belongs: the forced close cannot put the changes aside and asks instead.
    const QString backup = QDir(plx::dirs::dedivoHome()).filePath("backup");
    QDir().mkpath(backup);
    QFile blocker(QDir(backup).filePath("unsaved"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SavePromptAnswer cancel(QMessageBox::Cancel);

    signIn();
    announceUserChange();
    ASSERT_TRUE(waitUntil([&] { return !manager().isSettingsChanging(); }));

    EXPECT_EQ(cancel.answered(), 1);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isVisible());
    EXPECT_FALSE(other->property("ForceClose").toBool()) << "its next close asks as any close does";
    ASSERT_TRUE(document);
    EXPECT_EQ(document->text(), "only here");
    EXPECT_EQ(manager().getWorkAreaSettings()->userId(), kUser);
}

TEST_F(UserChange, EndsWithoutAnyWindow)
{
    ASSERT_TRUE(application().workAreaManagerProxy()->load());
    manager().init();

    signIn();
    announceUserChange();
    ASSERT_TRUE(waitUntil([&] { return !manager().isSettingsChanging(); }));
    EXPECT_EQ(manager().getWorkAreaSettings()->userId(), kUser);
}

TEST_F(UserChange, ActiveRecordAndOutsideChangesFollowTheNewUser)
{
    setPluginSetting("saveActivedWorkArea", true);
    start();
    ASSERT_TRUE(manager().getActiveSettings());

    signIn();
    announceUserChange();
    ASSERT_TRUE(waitUntil([&] { return !manager().isSettingsChanging(); }));
    EXPECT_EQ(manager().getActiveSettings()->userId(), kUser);

    // Another process of the same user stores an area; this one takes it in.
    const QString id = QString::number(QDateTime::currentSecsSinceEpoch() - 60) + "1";
    KSyncSettingsStore other(QDir(plx::dirs::dedivoHome()).filePath("sync"));
    ISyncSettingsController* record = other.getUserSettings(kUser, RecordAppId::kWorkArea);
    storeArea(record->data(), storedArea(id));
    ASSERT_EQ(record->sync(), 0);
    EXPECT_TRUE(waitUntil([&] { return manager().getWorkArea(id) != nullptr; }));
}
