#include "manager/work_area_manager.h"

#include "support/with_frame.h"

#include "manager/plugin_settings.h"
#include "manager/settings_wrapper.h"
#include "runtime/config.h"
#include "runtime/settings.h"
#include "uikit/cloud_svr_proxy.h"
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

TEST_F(Manager, FollowsTheCloudServicesConnectionUnlessTheLoginSourceIsXa)
{
    // What the manager listens to is found by taking the connection down: that answers whether there was one.
    const auto listens = [this] {
        return QObject::disconnect(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected, manager,
                                   &KVelkaWorkAreaManager::onSocketConnected);
    };
    manager->init();
    EXPECT_TRUE(listens());

    delete manager;
    plx::config::setValue("LoginSrc/version", "xa");
    manager = new KVelkaWorkAreaManager(&application);
    manager->init();
    EXPECT_FALSE(listens());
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
    // The frame calls and connects these by their signatures, and the meta-object lists them in this order: the
    // signals, the slots, then the invokables. A typo would leave the frame talking to nothing.
    const QStringList signals_{
        "sigWorkAreaDataChanged(KVelkaWorkArea*)",
        "sigFileLabelMessageNotice(QString)",
    };
    const QStringList slots_{
        "onWorkAreaDoCloseFinished()",
        "onCurrentDeviceOnlineChange(int,bool)",
        "onPopupWidgetDestory(QObject*)",
        "onUserSettingChanged()",
        "onSettingsVersionChanged()",
        "onCurrentMainWindowChanged(KVelkaMainWindow*)",
        "onWorkAreaDataChanged()",
        "onSdkUserInfoChange()",
        "onMainWindowSplashFinished()",
        "onSocketConnected()",
        "onNotifyActionsMapDefault(QMap<QString,QString>)",
        "onNotifyOpenCloudLocation(NotifyOpenCloudLocationActionArg)",
    };
    const QStringList invokables{
        "isAutoRecoverDefaultWorkArea()",
        "setAutoRecoverDefaultWorkArea(bool)",
        "notifyMainWindowAdd(KVelkaMainWindow*)",
        "notifyMainWindowRecover(KVelkaMainWindow*)",
        "notifyOnMainWindowAboutQueryClose(KVelkaMainWindow*)",
        "notifyOnMainWindowAboutToClose(KVelkaMainWindow*)",
        "notifyOnCrash()",
        "notifyPopup(KVelkaMainWindow*,QRect)",
        "notifyPopoff(KVelkaMainWindow*)",
        "createMainWindowCloseHandler(KVelkaMainWindow*)",
        "notifySubPageAboutActive(KVelkaSubPage*)",
        "addTabMenuWorkAreaAction(KVelkaMenu*,KVelkaTab*,QVariantMap)",
        "addTabMenuWorkAreaAction(KVelkaMenu*,KVelkaTab*)",
        "getAllRecoverFileCount(int*)",
        "getAllRecoverFileList(int)",
        "getWorkAreaData(KVelkaMainWindow*)",
        "isDefaultWorkAreaWindow(KVelkaMainWindow*)",
        "notifyNewDefaultWorkAreaWindow(bool)",
        "notifyUpdateWorkArea(KVelkaMainWindow*,QString)",
        "notifyReCreateWorkArea(KVelkaMainWindow*)",
        "checkSettingDataGroupId(QString)",
        "notifyCommandLineChanged()",
        "notifyProcessStartupGuideLogin()",
        "notifySettingsFileOverSize()",
        "queryDocumentStatus(QVariantMap,QObject*,QString)",
        "relayDocumentStatus(QString,QVariantMap,QObject*,QString,QJsonObject)",
        "addTabMenuPostInfo(KVelkaMenu*,KVelkaTab*,QVariantMap)",
        "addTabMenuPostInfo(KVelkaMenu*,KVelkaTab*)",
    };
    QStringList listed[3];
    const QMetaObject* meta = manager->metaObject();
    for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        const int kind = method.methodType() == QMetaMethod::Signal ? 0
                         : method.methodType() == QMetaMethod::Slot ? 1
                                                                    : 2;
        EXPECT_EQ(method.access(), QMetaMethod::Public) << method.methodSignature().constData();
        listed[kind].append(QString::fromLatin1(method.methodSignature()));
    }
    EXPECT_EQ(listed[0], signals_);
    EXPECT_EQ(listed[1], slots_);
    EXPECT_EQ(listed[2], invokables);

    bool valid = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "checkSettingDataGroupId", Q_RETURN_ARG(bool, valid),
                                          Q_ARG(QString, QString())));
    EXPECT_FALSE(valid);
}
