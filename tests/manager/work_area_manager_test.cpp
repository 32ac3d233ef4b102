#include "manager/work_area_manager.h"

#include "support/with_frame.h"

#include "manager/plugin_settings.h"
#include "manager/settings_wrapper.h"
#include "runtime/settings.h"
#include "workarea/group_guard.h"

#include <QMetaMethod>

namespace {

using Manager = WithFrame;

void setAutoRecover(bool on)
{
    plx::KCommonSettings settings;
    settings.setValue("Application Settings/autorecoverpage", on);
}

bool storedAutoRecover()
{
    plx::KCommonSettings settings;
    return settings.value("Application Settings/autorecoverpage", false).toBool();
}

} // namespace

TEST_F(Manager, IsTheOneInstanceUntilItGoes)
{
    EXPECT_EQ(KVelkaWorkAreaManager::instance(), manager);
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_EQ(manager->getWorkAreaSettings(), nullptr) << "nothing before the first use";
    delete manager;
    EXPECT_EQ(KVelkaWorkAreaManager::instance(), nullptr);
}

TEST_F(Manager, InitialisesOnceAndNotAgainAfterItsUndo)
{
    manager->uninit();
    EXPECT_FALSE(manager->isInitialized());

    manager->init();
    KVelkaWorkAreaSettingsWrapper* wrapper = manager->getSettingsWrapper();
    ASSERT_NE(wrapper, nullptr);
    manager->init();
    EXPECT_EQ(manager->getSettingsWrapper(), wrapper);

    manager->uninit();
    manager->init();
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_EQ(manager->getSettingsWrapper(), wrapper);
}

TEST_F(Manager, OpensTheActiveRecordWhenItSavesTheActiveWorkArea)
{
    manager->init();
    EXPECT_TRUE(manager->isSaveActivedWorkArea());
    EXPECT_EQ(manager->getSettingsWrapper()->groupGuard(), nullptr) << "\"workarea\" waits for its first use";
    EXPECT_NE(manager->getActiveSettings(), nullptr);
}

TEST_F(Manager, OpensTheWorkAreaRecordOtherwise)
{
    KVelkaWorkAreaSettings().setValue("saveActivedWorkArea", false);
    manager->init();
    EXPECT_FALSE(manager->isSaveActivedWorkArea());
    EXPECT_NE(manager->getSettingsWrapper()->groupGuard(), nullptr);
}

TEST_F(Manager, TheSaveActiveSettingIsReadUntilInitialisation)
{
    EXPECT_TRUE(manager->isSaveActivedWorkArea());
    manager->init();
    KVelkaWorkAreaSettings().setValue("saveActivedWorkArea", false);
    EXPECT_TRUE(manager->isSaveActivedWorkArea());
}

TEST_F(Manager, TheAutoRecoverSettingSurvivesAManagerMadeAgain)
{
    setAutoRecover(true);
    EXPECT_TRUE(manager->isAutoRecoverDefaultWorkArea());
    delete manager;
    setAutoRecover(false);
    manager = new KVelkaWorkAreaManager(&application);
    EXPECT_TRUE(manager->isAutoRecoverDefaultWorkArea()) << "read once per process, with its value";

    manager->setAutoRecoverDefaultWorkArea(false);
    EXPECT_FALSE(manager->isAutoRecoverDefaultWorkArea());
    EXPECT_FALSE(storedAutoRecover());
    manager->setAutoRecoverDefaultWorkArea(true);
    EXPECT_TRUE(storedAutoRecover());
}

TEST_F(Manager, NamesTheDeviceAndTheDefaultResidualUser)
{
    EXPECT_EQ(manager->getDeviceType(), "PC");
    EXPECT_EQ(manager->getResidualUserId(), "default") << "without a wrapper";
    manager->init();
    EXPECT_EQ(manager->getResidualUserId(), "default") << "nobody signed in";
    EXPECT_EQ(manager->loadTimeout(), 6000);
}

TEST_F(Manager, TheResidualUserIsTheSignedInOneAtInitialisation)
{
    accounts().signIn("erin");
    EXPECT_EQ(manager->getCurrentUserId(), "erin");
    manager->init();
    EXPECT_EQ(manager->getResidualUserId(), "erin");
}

TEST_F(Manager, GivesResidualFilePathsOnlyForIdsThatMayNameOne)
{
    EXPECT_EQ(manager->getResidualCfgFilePath("1700000000001"), "") << "without a wrapper";
    manager->init();
    EXPECT_TRUE(manager->getResidualCfgFilePath("1700000000001").endsWith("/1700000000001.cfg"));
    EXPECT_TRUE(manager->getResidualCfgFilePath("residual").endsWith("/residual.cfg"));
    for (const char* id : {"", "../workarea", "workarea", "x/y"})
        EXPECT_EQ(manager->getResidualCfgFilePath(id), "") << id;
    EXPECT_EQ(manager->getResidualSettings(false, "../active"), nullptr);
}

TEST_F(Manager, AnswersTheFrameByName)
{
    // The frame calls these by their signatures; a typo would leave it talking to nothing.
    const char* const signatures[] = {
        "isAutoRecoverDefaultWorkArea()",
        "setAutoRecoverDefaultWorkArea(bool)",
        "notifyMainWindowAdd(KVelkaMainWindow*)",
        "notifyMainWindowRecover(KVelkaMainWindow*)",
        "notifyOnMainWindowAboutQueryClose(KVelkaMainWindow*)",
        "notifyOnMainWindowAboutToClose(KVelkaMainWindow*)",
        "notifyOnCrash()",
        "createMainWindowCloseHandler(KVelkaMainWindow*)",
        "notifySubPageAboutActive(KVelkaSubPage*)",
        "getAllRecoverFileCount(int*)",
        "getAllRecoverFileList(int)",
        "getWorkAreaData(KVelkaMainWindow*)",
        "isDefaultWorkAreaWindow(KVelkaMainWindow*)",
        "notifyNewDefaultWorkAreaWindow(bool)",
        "notifyUpdateWorkArea(KVelkaMainWindow*,QString)",
        "notifyReCreateWorkArea(KVelkaMainWindow*)",
        "checkSettingDataGroupId(QString)",
        "notifySettingsFileOverSize()",
        "sigWorkAreaDataChanged(KVelkaWorkArea*)",
        "sigFileLabelMessageNotice(QString)",
        "onSettingsVersionChanged()",
        "onCurrentMainWindowChanged(KVelkaMainWindow*)",
    };
    const QMetaObject* meta = manager->metaObject();
    for (const char* signature : signatures)
        EXPECT_GE(meta->indexOfMethod(signature), 0) << signature;

    bool valid = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "checkSettingDataGroupId", Q_RETURN_ARG(bool, valid),
                                          Q_ARG(QString, QString())));
    EXPECT_FALSE(valid);
}
