/*
 * Checks which record the settings wrapper opens for which user, when it opens one again, and
 * which changes it announces. Two user ids are followed separately: the residual user starts as
 * the constructor's "alice" and follows the account, while the settings user starts empty and
 * moves only when changeSettingsUser is called. Openings and memory mapping are read back from
 * recorded log lines, and outside changes come from a second store that writes to the same folder.
 */
#include "manager/settings_wrapper.h"

#include "support/recorded_lines.h"
#include "support/with_frame.h"

#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "frame/sync_settings_store.h"
#include "runtime/config.h"
#include "runtime/dirs.h"
#include "support/wait.h"
#include "workarea/group_guard.h"

#include <QSignalSpy>

namespace {

constexpr auto kOpenLine = "KVelkaWorkAreaSettingsWrapper::initResidualSetting settingsKey: ";

class SettingsWrapper : public WithFrame
{
protected:
    // This body runs after `wrapper` has been constructed, so the switch is set on a wrapper that
    // already exists. The account tests need it to count at the time of the sign-in, not at
    // construction.
    SettingsWrapper() { plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", true); }

    KVelkaWorkAreaSettingsWrapper wrapper{"alice"};

    // Reads the latest opening of the key and returns all that follows "bUseMMap: ", so a line
    // ending in "bUseMMap: 1..." gives "1...". The space after the key keeps it from matching a
    // longer key that starts the same way. Without such a line the result is empty.
    static QString mappingOf(const QString& key)
    {
        const QStringList lines = logLinesWith(kOpenLine + key + " ");
        return lines.isEmpty() ? QString() : lines.last().section("bUseMMap: ", 1);
    }
};

} // namespace

TEST_F(SettingsWrapper, OpensEachResidualRecordOnceUntilItIsForgotten)
{
    // An empty id stands for "residual": the same controller comes back below when that name is
    // spelled out.
    ISyncSettingsController* first = wrapper.getResidualSettings(/*useSettingsUser=*/false, {});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->userId(), "alice");
    EXPECT_EQ(first->appId(), "residual");
    EXPECT_EQ(wrapper.getResidualSettings(false, "residual"), first);
    const QString key = KSyncSettingsManager::instance()->getSettingsKey("alice", "residual");
    EXPECT_EQ(logLinesWith(kOpenLine + key + " ").size(), 1);

    wrapper.removeResidualSettings(false, {});
    EXPECT_EQ(logLinesWith("removeResidualSettings settingsKey: " + key + " strResidualCfgFile: residual").size(), 1);
    EXPECT_NE(wrapper.getResidualSettings(false, {}), nullptr);
    // The count covers the whole test: one opening before the removal and one after it.
    EXPECT_EQ(logLinesWith(kOpenLine + key + " ").size(), 2);
}

TEST_F(SettingsWrapper, OnlyTheSharedRecordOfASignedInUserIsMapped)
{
    plx::config::setValue("crossTerminalPanel/residualMMapEnabled", true);
    KSyncSettingsManager* store = KSyncSettingsManager::instance();

    // The capital letter is deliberate: the shared record is recognised in either spelling, while
    // the numbered record below stays unmapped with the same switch on.
    wrapper.getResidualSettings(false, "Residual");
    EXPECT_EQ(mappingOf(store->getSettingsKey("alice", "Residual")), "1...");
    wrapper.getResidualSettings(false, "1700000000001");
    EXPECT_EQ(mappingOf(store->getSettingsKey("alice", "1700000000001")), "0...");

    wrapper.setResidualUserId("default");
    wrapper.getResidualSettings(false, {});
    EXPECT_EQ(mappingOf(store->getSettingsKey("default", "residual")), "0...") << "the anonymous record";
}

TEST_F(SettingsWrapper, IdsThatCouldNameOtherFilesOpenNothing)
{
    // Each of these ids must be refused in both ways: a null controller from getResidualSettings
    // and an empty key from initResidualSetting.
    for (const char* id : {"../workarea", "workarea", "active", "1/../../x", "default"}) {
        EXPECT_EQ(wrapper.getResidualSettings(false, id), nullptr) << id;
        EXPECT_EQ(wrapper.initResidualSetting(false, id), "") << id;
    }
    // A plain number still opens, so the refusals above come from the ids and not from a wrapper
    // that opens nothing.
    EXPECT_NE(wrapper.getResidualSettings(false, "1700000000002"), nullptr);
}

TEST_F(SettingsWrapper, ResidualRecordsOfAGivenUserStayApartFromTheCurrentOnes)
{
    ISyncSettingsController* bob = wrapper.getResidualSettingsOfUser("bob", {});
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->userId(), "bob");
    EXPECT_NE(wrapper.getResidualSettings(false, {}), bob);
}

TEST_F(SettingsWrapper, TheResidualUserFollowsTheAccountOnceItsInformationHasArrived)
{
    // Starts empty, so finding "alice" in it later also proves that the slot ran during the
    // switch.
    QString duringSwitch;
    QObject::connect(&accounts(), &accountsdk::KAccountSdkProxy::currentAccountChanged, &wrapper,
                     [&] { duringSwitch = wrapper.residualUserId(); });
    accounts().signIn("carol");
    EXPECT_EQ(duringSwitch, "alice") << "not yet: the new account's information had not arrived";
    EXPECT_EQ(wrapper.residualUserId(), "carol");

    accounts().signOut();
    EXPECT_EQ(wrapper.residualUserId(), "");
}

TEST_F(SettingsWrapper, TheResidualUserStaysWhileTheOpenTabPanelIsOff)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", false);
    accounts().signIn("carol");
    EXPECT_EQ(wrapper.residualUserId(), "alice");
}

TEST_F(SettingsWrapper, AnnouncesOutsideChangesOfTheWorkAreaRecordOnly)
{
    QSignalSpy versions(&wrapper, &KVelkaWorkAreaSettingsWrapper::settingsVersionChanged);
    // Both calls return true, so the return value does not tell whether anything was announced.
    // Only the call whose first argument is 0 emits the signal.
    EXPECT_TRUE(wrapper.onSettingsNotify(1, 0));
    EXPECT_EQ(versions.count(), 0);
    EXPECT_TRUE(wrapper.onSettingsNotify(0, 5));
    EXPECT_EQ(versions.count(), 1);
}

TEST_F(SettingsWrapper, InIndependentModeTheWorkAreaRecordIsReadBelowTheAppTypesGroup)
{
    // The mode has to be set before initWorkAreaSetting, which opens the group that the guard then
    // counts.
    application.startupInfo()->setIndependentAppType(KVelkaStartup::IndependentQor);
    wrapper.initWorkAreaSetting();
    ASSERT_EQ(wrapper.groupGuard()->openedGroups(), 1);
    ISyncSettingsData* record = wrapper.workAreaSettings()->data();
    record->setValue("probe", "1");
    // The record is still inside the opened group. Leaving it brings childGroups back to the top
    // level, where the group's own name is listed.
    record->endGroup();
    EXPECT_EQ(record->childGroups(), QStringList{"IndependentQor"});
    // The guard still counts one opened group, so the record is put back into that state.
    record->beginGroup("IndependentQor");
}

TEST_F(SettingsWrapper, AChangeOfUserMovesWorkAreaAndActiveRecordsToTheNewUser)
{
    accounts().signIn("dave");
    ASSERT_EQ(wrapper.workAreaSettings()->userId(), "default") << "nobody was signed in";
    ASSERT_EQ(wrapper.activeSettings()->userId(), "default");

    QSignalSpy aboutToChange(&wrapper, &KVelkaWorkAreaSettingsWrapper::settingsAboutChange);
    // The change takes two steps: onUserChanged only announces it, and changeSettingsUser then
    // moves the records. Until the second step the wrapper keeps the old user although "dave" is
    // already signed in.
    wrapper.onUserChanged();
    EXPECT_EQ(aboutToChange.count(), 1);
    EXPECT_EQ(wrapper.settingsUserId(), "") << "announcing changes nothing yet";

    QSignalSpy changed(&wrapper, &KVelkaWorkAreaSettingsWrapper::settingsChanged);
    wrapper.changeSettingsUser();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(wrapper.settingsUserId(), "dave");
    EXPECT_EQ(wrapper.workAreaSettings()->userId(), "dave");
    EXPECT_EQ(wrapper.activeSettings()->userId(), "dave");

    wrapper.onUserChanged();
    EXPECT_EQ(aboutToChange.count(), 1) << "the same user again";
}

namespace {

// Another process's store over the same folder: its writes are changes from outside.
class OutsideWriter
{
public:
    OutsideWriter()
        : m_store(plx::dirs::dedivoHome() + "/sync")
    {
    }

    void write(const QString& userId, const QString& key)
    {
        // Callers pass a new key each time, so every write really alters the record, and sync
        // brings it to the shared folder.
        ISyncSettingsController* record = m_store.getUserSettings(userId, "workarea");
        record->data()->setValue(key, "1");
        record->sync();
    }

private:
    KSyncSettingsStore m_store;
};

} // namespace

TEST_F(SettingsWrapper, AnnouncesOutsideChangesOfTheSettingsUsersRecordOnly)
{
    // Created on the heap because the test deletes it halfway and then checks that later changes
    // do no harm.
    auto* owned = new KVelkaWorkAreaSettingsWrapper("alice");
    QSignalSpy versions(owned, &KVelkaWorkAreaSettingsWrapper::settingsVersionChanged);
    owned->initWorkAreaSetting();
    OutsideWriter outside;
    // The empty id reaches the record that the wrapper opened while its settings user was still
    // empty.
    outside.write("", "first");
    ASSERT_TRUE(waitUntil([&] { return versions.count() == 1; }));

    accounts().signIn("dave");
    owned->changeSettingsUser();
    bool oldRecordReloaded = false;
    // A signal that must not come cannot be waited for. This callback shows when the outside
    // change has reached the old record, and only then does an unchanged count of 1 mean
    // something.
    KSyncSettingsManager::instance()->getUserSettings("", "workarea")->registerNotify([&](int, int) {
        oldRecordReloaded = true;
        return true;
    });
    outside.write("", "second");
    ASSERT_TRUE(waitUntil([&] { return oldRecordReloaded; }));
    EXPECT_EQ(versions.count(), 1) << "the last user's record is no longer followed";
    outside.write("dave", "third");
    ASSERT_TRUE(waitUntil([&] { return versions.count() == 2; }));

    delete owned;
    bool reloadedAfterwards = false;
    // The same approach after the deletion: the callback proves that the change was delivered
    // while no wrapper was there to receive it.
    KSyncSettingsManager::instance()->getUserSettings("dave", "workarea")->registerNotify([&](int, int) {
        reloadedAfterwards = true;
        return true;
    });
    outside.write("dave", "fourth");
    EXPECT_TRUE(waitUntil([&] { return reloadedAfterwards; })) << "a gone wrapper is not called";
}
