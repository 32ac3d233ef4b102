#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <gtest/gtest.h>

namespace {

/// The lines of the shell's log under `home` that hold `marker`.
int logLines(const QString& home, const QString& marker)
{
    QFile log(home + QStringLiteral("/logs/qor.log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count(marker.toUtf8()));
}

struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

/// A shell of user u1 on a display of the test's own, with the cloud service of the test.
class BubblesOfAShell : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    void TearDown() override
    {
        if (shell) {
            shell->sendSignal(SIGTERM);
            EXPECT_TRUE(shell->waitForExit());
        }
    }

    void startShell()
    {
        shell = std::make_unique<QorProcess>(QStringList{"--home", home, "--user", "u1", "--device",
                                                         QStringLiteral("书房电脑 Study PC"), "--cloud", cloud});
        ASSERT_TRUE(waitUntil([&] { return CloudServiceProcess::answers(cloud); })) << shell->describe();
        ASSERT_FALSE(desktop::waitForWindow(QStringLiteral("Qor"), shell->pid()).isEmpty()) << shell->describe();
    }

    const QString cloud = temporaryPath(QStringLiteral("cloud"));
    const QString home = temporaryPath(QStringLiteral("home-study"));
    std::unique_ptr<QorProcess> shell;
};

TEST_F(BubblesOfAShell, AFileSentFromAnotherDeviceShowsItsBubble)
{
    startShell();
    TestDevice pad(cloud, QStringLiteral("pad"), QStringLiteral("u1"));
    ASSERT_TRUE(pad.waitForConnection());
    QDir().mkpath(temporaryPath("pad"));
    const QString file = temporaryPath(QStringLiteral("pad/二〇二六年第四季度销售报告与下一年度预算规划.docx"));
    QFile content(file);
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write("numbers");
    content.close();

    // The shell's device signs in after its window shows; the file goes once the service knows it.
    ASSERT_TRUE(waitUntil([&] {
        return pad.call("sendFileToMyDevice", {{"filePath", file.toStdString()}}).state == 0;
    })) << shell->describe();
    ASSERT_TRUE(waitUntil([&] { return logLines(home, "KVelkaTransferFileBubble::showEvent") > 0; }))
        << shell->describe();
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("bubbles-sent-file")).isEmpty());
}

TEST_F(BubblesOfAShell, AScanPlayedByTheServiceShowsItsProgressAndItsWarning)
{
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qor-cloud"),
                  {QStringLiteral("--dir"), cloud, QStringLiteral("--play-scan")});
    ASSERT_TRUE(service.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return CloudServiceProcess::answers(cloud); }));
    startShell();
    ASSERT_TRUE(waitUntil([&] { return logLines(home, "KVelkaDovraBubble::doPageAction pageaction:1") > 0; }))
        << shell->describe();
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("bubbles-scan-progress")).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return logLines(home, "KVelkaDovraBubble::handleErrorPageInfo") > 0; }))
        << shell->describe();
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("bubbles-scan-warning")).isEmpty());
    shell->sendSignal(SIGTERM);
    EXPECT_TRUE(shell->waitForExit());
    shell.reset();
    EXPECT_TRUE(service.waitForFinished(10000));
}

} // namespace
