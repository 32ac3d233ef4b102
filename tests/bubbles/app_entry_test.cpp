/*
 * Triggers the add-on's entry object in a started frame and reads what it asked for from signal
 * spies and recorded log lines. One test signs the user out, joins no service and goes through the
 * menu; the other signs in, joins a test service and calls the object directly. In both, the spies
 * are made after this preparation, so they count only what the trigger itself causes.
 */
#include "bubbles/app_entry_object.h"
#include "frame/application.h"
#include "frame/main_window.h"
#include "manager/exports.h"
#include "manager/frame_run.h"
#include "softbus/cloud_service.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalSpy>

#include <memory>

namespace {

class AppEntry : public FrameRun
{
protected:
    void SetUp() override { mainWindow = start(); }

    KCloudSvrProxy* proxy() { return application().cloudSvrProxy(); }

    KVelkaMainWindow* mainWindow = nullptr;
};

TEST_F(AppEntry, WithoutServiceOrUserItStartsTheServiceAndAsksForASignInOnly)
{
    application().getAccountSDK()->signOut();
    QSignalSpy started(proxy(), &KCloudSvrProxy::lumoStartRequested);
    QSignalSpy login(application().getAccountSDK(), &accountsdk::KAccountSdkProxy::loginRequested);

    // The shell's menu entry triggers the add-on's object, which the frame finds by its export.
    QAction* entry = nullptr;
    // The text must match exactly, mnemonic sign and ellipsis character included; with no match
    // `entry` stays null and the assertion ends the test before the call.
    for (QAction* action : mainWindow->menuBar()->findChildren<QAction*>())
        if (action->text() == QStringLiteral("&Transfer Helper…"))
            entry = action;
    ASSERT_TRUE(entry);
    entry->trigger();

    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(login.size(), 1);
    const QStringList lines = logLinesWith("KAppEntryObject::trigger");
    // Fatal on purpose, as both indexes below need two lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("Lumo not running"));
    EXPECT_TRUE(lines[1].contains("not login"));
}

TEST_F(AppEntry, WithTheServiceAndAUserItOnlyAsksForTheTransferDialog)
{
    application().getAccountSDK()->signIn(QStringLiteral("u1"));
    TestCloudService service;
    proxy()->connectToService(service.folder());
    ASSERT_TRUE(waitUntil([&] { return proxy()->isConnected(); }));
    QSignalSpy started(proxy(), &KCloudSvrProxy::lumoStartRequested);
    QSignalSpy login(application().getAccountSDK(), &accountsdk::KAccountSdkProxy::loginRequested);

    // Two calls give two different objects without a parent, so the caller owns each and must
    // delete it.
    const std::unique_ptr<QObject> first(GetAppEntryObject());
    const std::unique_ptr<QObject> second(GetAppEntryObject());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_FALSE(first->parent());
    for (int time = 0; time < 2; ++time)
        EXPECT_TRUE(QMetaObject::invokeMethod(first.get(), "trigger", Q_ARG(KAppObj, {}), Q_ARG(KAppContext, {})));

    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(login.isEmpty());
    EXPECT_TRUE(logLinesWith("KAppEntryObject::trigger").isEmpty());
}

} // namespace
