#include "frame/application.h"
#include "frame/main_window.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "shell/account_prompt.h"
#include "shell/configuration.h"
#include "shell/offline_lock.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"

#include <QLockFile>
#include <QMenuBar>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

using ShellAccount = WithApplication<KVelkaApplication>;

/// Whether another holder can take the offline lock now.
bool lockIsFree()
{
    QLockFile probe(KQorOfflineLock::path());
    const bool free = probe.tryLock(0);
    probe.unlock();
    return free;
}

TEST_F(ShellAccount, TheOfflineLockIsHeldExactlyWhileTheServiceIsAway)
{
    CloudServiceProcess service(temporaryPath("cloud"));
    const KQorOfflineLock offline(application.cloudSvrProxy());
    EXPECT_TRUE(offline.isHeld());
    EXPECT_FALSE(lockIsFree());

    ASSERT_TRUE(service.start());
    QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    application.cloudSvrProxy()->connectToService(service.folder());
    ASSERT_TRUE(connected.wait());
    EXPECT_FALSE(offline.isHeld());
    EXPECT_TRUE(lockIsFree());

    service.kill();
    ASSERT_TRUE(waitUntil([&] { return offline.isHeld(); }));
    EXPECT_FALSE(lockIsFree());
}

TEST_F(ShellAccount, ALoginRequestAsksForAUserWhoIsSignedInAndKeptForTheNextStart)
{
    application.start({});
    const KQorAccountPrompt accounts(application);
    ASSERT_TRUE(application.currentMainWindow());
    QStringList menus;
    for (QAction* action : application.currentMainWindow()->menuBar()->actions())
        menus << action->text();
    EXPECT_THAT(menus, testing::Contains("&Account"));

    accountsdk::KAccountSdkProxy* account = application.getAccountSDK();
    const QString confirmId = account->generateConfirmId();
    account->login({{"src", "kvelkaworkarea_switch"}, {"confirmId", confirmId}});
    ASSERT_TRUE(waitUntil([&] { return accounts.prompt() && accounts.prompt()->isVisible(); }));
    account->login({{"src", "kvelkaworkarea_switch"}, {"confirmId", confirmId}});
    accounts.prompt()->setTextValue(" u7 ");
    accounts.prompt()->accept();
    EXPECT_EQ(account->currentAccount()->userId(), "u7");
    EXPECT_EQ(account->query("login.params.confirmId").toString(), confirmId);
    EXPECT_EQ(chooseAccount(KQorOptions()), "u7");
}

} // namespace
