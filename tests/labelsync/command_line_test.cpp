/*
 * Feeds command lines to the work area manager and watches two outcomes: the tab bar's request for
 * a cross-terminal panel, or a visible relay-fail dialog. Fields of a line are parted by
 * ampersands: the action, then a user id or an encoded request, then an optional token. Some tests
 * hand the line over directly, others set it as the startup info's softbus action, which leads to
 * a login first and holds the line until the device is online.
 */
#include "manager/work_area_manager.h"

#include "frame_with_cloud.h"
#include "support/wait.h"

#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/tab_bar.h"
#include "uikit/account_sdk.h"
#include "uikit/content_dialog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

class CommandLine : public FrameWithCloud
{
protected:
    KVelkaWorkAreaManager& manager() { return *KVelkaWorkAreaManager::instance(); }

    /// The relay-fail dialogs of the window that show.
    int failedDialogs()
    {
        // Hidden dialogs are left out. Nothing here closes a dialog, so the count adds up over a
        // test.
        int shown = 0;
        for (KLiteContentDlg* dialog : window()->findChildren<KLiteContentDlg*>())
            shown += dialog->isVisible() ? 1 : 0;
        return shown;
    }

    // The request travels as base64 of its JSON. That alphabet has no ampersand, so the field
    // separators stay unambiguous whatever the request contains.
    static QString relayLine(const QString& userId, const QString& token)
    {
        const QJsonObject request{{"userId", userId}, {"deviceId", "D1"}, {"uuid", "writer_1_2"},
                                  {"fileId", ""},     {"fileType", "1"},  {"fileName", "a.docx"}};
        return "labelsync&relay_file&"
               + QString::fromLatin1(QJsonDocument(request).toJson(QJsonDocument::Compact).toBase64()) + '&' + token;
    }
};

TEST_F(CommandLine, LineOfTheSignedInUserRunsOncePerToken)
{
    QSignalSpy panels(window()->tabBar(), &KVelkaTabBar::crossTerminalPanelRequested);
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&u1&t1");
    // The token t1 has been used, so this repeat is dropped and the count stays at 1; the two
    // lines without a token below bring it to 3.
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&u1&t1");
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0][0], "vireohandoff");
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&u1");
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&u1");
    EXPECT_EQ(panels.size(), 3) << "a line without a token runs every time";
    EXPECT_EQ(failedDialogs(), 0);
}

TEST_F(CommandLine, AnotherOrNoUserGetsTheRelayFailDialog)
{
    QSignalSpy panels(window()->tabBar(), &KVelkaTabBar::crossTerminalPanelRequested);
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&U1&t1");
    EXPECT_EQ(failedDialogs(), 1) << "letter case counts";
    manager().handleCommandLine(relayLine("u2", "t2"));
    EXPECT_EQ(failedDialogs(), 2);

    application().getAccountSDK()->signOut();
    // The user id between the two ampersands is empty. Each line in this test has a token of its
    // own, so none can be skipped as a repeat.
    manager().handleCommandLine("labelsync&show_crossterminal_other_device&&t3");
    manager().handleCommandLine(relayLine("", "t4"));
    EXPECT_EQ(failedDialogs(), 4) << "nobody signed in matches no one, not even an empty id";
    EXPECT_EQ(panels.size(), 0);
}

TEST_F(CommandLine, GuideLoginRunsTheLineOnceTheDeviceIsOnline)
{
    application().getAccountSDK()->signOut();
    // Both spies must exist before the action is set, because the login request is expected by the
    // time that call returns.
    QSignalSpy logins(application().getAccountSDK(), &accountsdk::KAccountSdkProxy::loginRequested);
    QSignalSpy panels(window()->tabBar(), &KVelkaTabBar::crossTerminalPanelRequested);
    // The frame tells the manager of the new line.
    application().startupInfo()->setSoftbusAction("labelsync&show_crossterminal_other_device&u1&t1");
    ASSERT_EQ(logins.size(), 1);
    const QVariantMap login = logins[0][0].toMap();
    EXPECT_EQ(login.value("src"), "kvelkaworkarea_switch");
    EXPECT_EQ(login.value("bizSrc"), "pc_account_loginvireo");

    application().getAccountSDK()->signIn("u1");
    // Signing in alone does not run the line; it takes an online notice. The second online notice
    // finds nothing left to run.
    manager().onCurrentDeviceOnlineChange(0, false);
    EXPECT_EQ(panels.size(), 0) << "offline, the line waits";
    manager().onCurrentDeviceOnlineChange(0, true);
    EXPECT_EQ(panels.size(), 1);
    manager().onCurrentDeviceOnlineChange(0, true);
    EXPECT_EQ(panels.size(), 1) << "the line ran and was cleared";
}

TEST_F(CommandLine, ALoginTheGuideDidNotAskForDropsTheLine)
{
    application().getAccountSDK()->signOut();
    QSignalSpy panels(window()->tabBar(), &KVelkaTabBar::crossTerminalPanelRequested);
    application().startupInfo()->setSoftbusAction("labelsync&show_crossterminal_other_device&u1&t1");
    // Another part of the suite asks for a login of its own, and that one completes.
    application().getAccountSDK()->login({{"src", "elsewhere"}, {"confirmId", "not-the-guides"}});
    // This completes a login whose confirmId is not the guide's, so the waiting line is discarded
    // although u1 is the user it names. The online notice below then yields neither a panel nor a
    // dialog.
    application().getAccountSDK()->signIn("u1");

    manager().onCurrentDeviceOnlineChange(0, true);
    EXPECT_EQ(panels.size(), 0);
    EXPECT_EQ(failedDialogs(), 0);
}

} // namespace
