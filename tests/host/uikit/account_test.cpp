/*
 * Follows the account through sign-in, change of user and sign-out, and through the login requests
 * and watches that others attach to it. A recorder connected to the signals notes the state
 * readable during each of them, so the tests compare both the order of the signals and what a
 * receiver finds at that moment. Every test makes its own proxy.
 */
#include "uikit/account_sdk.h"

#include "runtime/config.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using accountsdk::KAccountSdkProxy;

namespace {

/// Writes down each signal with the state that a receiver sees at that moment.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // Sender and recorder share a thread, so each lambda runs inside the emission and sees the
    // state of that very moment. With "this" as the context, the connections end with the
    // recorder.
    explicit Recorder(KAccountSdkProxy& sdk)
        : sdk(sdk)
    {
        connect(&sdk, &KAccountSdkProxy::currentAccountChanged, this, [this] { note("account"); });
        connect(&sdk, &KAccountSdkProxy::userInfoChanged, this, [this] { note("info"); });
        connect(&sdk, &KAccountSdkProxy::accountInfoReady, this, [this] { note("ready"); });
    }

    QStringList events;

public slots:
    // Connected by its name through SLOT(), so it has to be a slot known to the meta-object.
    void onLoginInfoChanged() { events << "watched"; }

private:
    void note(const QString& signal)
    {
        const accountsdk::IAccount* account = sdk.getAccount({});
        events << QStringLiteral("%1 user=%2 switching=%3 infoReady=%4")
                      .arg(signal, account->userId())
                      .arg(sdk.isSwitching())
                      .arg(account->isUserInfoReady());
    }

    KAccountSdkProxy& sdk;
};

} // namespace

TEST(Account, ASignInIsASwitchWhoseInformationArrivesLast)
{
    KAccountSdkProxy sdk;
    Recorder recorder(sdk);

    sdk.signIn("alice");
    sdk.signIn("alice");
    sdk.signIn("bob");

    // Three calls give two groups of signals, as signing in the same user again is silent. Within
    // a group the user changes first, the information follows, and switching ends with the last
    // signal. Bob replaces alice directly, with no signed-out state between them.
    EXPECT_EQ(recorder.events, QStringList({
                                   "account user=alice switching=1 infoReady=0",
                                   "info user=alice switching=1 infoReady=1",
                                   "ready user=alice switching=0 infoReady=1",
                                   "account user=bob switching=1 infoReady=0",
                                   "info user=bob switching=1 infoReady=1",
                                   "ready user=bob switching=0 infoReady=1",
                               }));
    EXPECT_TRUE(sdk.getAccount("kvelkaworkarea_switch")->isLogined());
    EXPECT_EQ(sdk.getAccountService()->currentAccount()->userId(), "bob");
}

TEST(Account, ASignOutLeavesOneEmptyAccountBehindEveryKey)
{
    KAccountSdkProxy sdk;
    sdk.signIn("alice");
    // Created after the sign-in, so alice's signals are not in the list.
    Recorder recorder(sdk);

    sdk.signOut();
    sdk.signOut();

    // A sign-out is no switch: there is no "ready", switching stays 0, and the empty account
    // counts as complete. The second sign-out adds nothing.
    EXPECT_EQ(recorder.events,
              QStringList({"account user= switching=0 infoReady=1", "info user= switching=0 infoReady=1"}));
    // This compares pointers: both keys lead to one and the same object.
    EXPECT_EQ(sdk.getAccount("kvelkaworkarea_switch"), sdk.getAccount("dovra"));
    EXPECT_FALSE(sdk.getAccount("dovra")->isLogined());
    EXPECT_EQ(sdk.query("account.userId").toString(), "");
}

TEST(Account, AKeyThatTheConfigurationDisablesHasNoAccount)
{
    plx::config::setValue("account/disabledKeys", QStringList({"kvelkaworkarea_switch", "other"}));
    KAccountSdkProxy sdk;
    Recorder recorder(sdk);

    EXPECT_FALSE(sdk.isEnable("kvelkaworkarea_switch"));
    // A disabled key gives null and not an empty account, so a caller must check before using it.
    EXPECT_EQ(sdk.getAccount("kvelkaworkarea_switch"), nullptr);
    EXPECT_FALSE(sdk.connectToLoginInfoChanged("other", &recorder, SLOT(onLoginInfoChanged())));
    EXPECT_TRUE(sdk.isEnable("dovra"));
    EXPECT_NE(sdk.getAccount(""), nullptr);
}

TEST(Account, ALoginRequestIsAnsweredUntilItIsConfirmed)
{
    KAccountSdkProxy sdk;
    QSignalSpy requests(&sdk, &KAccountSdkProxy::loginRequested);
    const QString confirmId = sdk.generateConfirmId();
    EXPECT_NE(confirmId, sdk.generateConfirmId());

    sdk.login({{"src", "kvelkaworkarea_switch"}, {"confirmId", confirmId}});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0][0].toMap().value("src"), "kvelkaworkarea_switch");
    sdk.signIn("alice");
    // The id of the request outlasts the sign-in and goes away once the same id is confirmed; a
    // foreign id changes nothing. Afterwards the query gives an invalid value, not an empty text.
    EXPECT_EQ(sdk.query("login.params.confirmId").toString(), confirmId);

    sdk.confirmLoginSuccess("another id");
    EXPECT_EQ(sdk.query("login.params.confirmId").toString(), confirmId);
    sdk.confirmLoginSuccess(confirmId);
    EXPECT_FALSE(sdk.query("login.params.confirmId").isValid());
}

TEST(Account, AWatchedKeyHearsEveryChangeOnce)
{
    KAccountSdkProxy sdk;
    Recorder recorder(sdk);
    ASSERT_TRUE(sdk.connectToLoginInfoChanged("dovra", &recorder, SLOT(onLoginInfoChanged())));

    sdk.signIn("alice");
    sdk.signOut();

    // The sign-in emits three signals and the sign-out two, but a watcher is called once for each
    // change: 2 calls, not 5.
    EXPECT_EQ(recorder.events.count("watched"), 2);
}

#include "account_test.moc"
