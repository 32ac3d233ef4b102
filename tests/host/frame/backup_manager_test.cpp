#include "frame/backup_manager.h"

#include "host/uikit/with_application.h"
#include "support/temporary_home.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr auto kFolderVariable = "KV_TEST_BACKUP_FOLDER";
constexpr auto kModeVariable = "KV_TEST_BACKUP_MODE";

/// Another process that takes a run marker in `folder` and then ends as `mode` says: "crash" leaves without
/// stopping, "stop" stops first, "wait" stays until it is killed.
class OtherRun
{
public:
    OtherRun(const QString& folder, const char* mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kFolderVariable, folder);
        environment.insert(kModeVariable, mode);
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(), QStringList());
    }

    ~OtherRun()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    /// Waits until the marker is taken.
    bool started()
    {
        while (!m_output.contains("marker taken\n") && m_process.waitForReadyRead())
            m_output += m_process.readAllStandardOutput();
        return m_output.contains("marker taken\n");
    }

    bool finished() { return m_process.waitForFinished() && m_process.exitCode() == 0; }

    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QString pid() const { return QString::number(m_process.processId()); }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// The other process is this test program started again with the two variables set: it then plays its part before
/// any test runs, and ends.
[[noreturn]] void runAsOtherProcess()
{
    KVelkaBackupManager manager(qEnvironmentVariable(kFolderVariable));
    if (!manager.start())
        std::_Exit(2);
    std::fputs("marker taken\n", stdout);
    std::fflush(stdout);
    const QByteArray mode = qgetenv(kModeVariable);
    if (mode == "stop")
        manager.stop();
    while (mode == "wait")
        pause();
    std::_Exit(0);
}

[[maybe_unused]] const bool otherProcessPlayed = [] {
    if (qEnvironmentVariableIsSet(kModeVariable))
        runAsOtherProcess();
    return false;
}();

class RunMarker : public WithApplication<QCoreApplication>
{
protected:
    const QString folder = temporaryPath("backup");
};

TEST_F(RunMarker, RunThatEndedWithoutStoppingIsReportedAsACrash)
{
    qint64 crashedPid = 0;
    {
        OtherRun crashed(folder, "crash");
        ASSERT_TRUE(crashed.started());
        crashedPid = crashed.pid().toLongLong();
        ASSERT_TRUE(crashed.finished());
    }
    KVelkaBackupManager manager(folder);

    ASSERT_TRUE(manager.start());

    EXPECT_TRUE(manager.hasCrash());
    EXPECT_EQ(manager.recoverPid(), QString::number(crashedPid));
    EXPECT_EQ(manager.recoverCount(), 1);
}

TEST_F(RunMarker, RunThatStoppedOrStillRunsIsNoCrashUntilItDies)
{
    OtherRun stopped(folder, "stop");
    ASSERT_TRUE(stopped.started());
    ASSERT_TRUE(stopped.finished());
    OtherRun running(folder, "wait");
    ASSERT_TRUE(running.started());
    const QString runningPid = running.pid();
    {
        KVelkaBackupManager manager(folder);
        ASSERT_TRUE(manager.start());
        EXPECT_FALSE(manager.hasCrash());
        EXPECT_EQ(manager.recoverCount(), 0);
        EXPECT_TRUE(manager.recoverPid().isEmpty());
        manager.stop();
    }

    running.kill();
    KVelkaBackupManager afterKill(folder);
    ASSERT_TRUE(afterKill.start());

    EXPECT_TRUE(afterKill.hasCrash());
    EXPECT_EQ(afterKill.recoverPid(), runningPid);
}

TEST_F(RunMarker, DocumentsOpenBeforeAnUpdateAreReopenedByTheNextStartOnly)
{
    const QMap<QString, QStringList> files{{"qor", {"/a/one.txt", "/a/two.txt"}}, {"vek", {"/a/sheet.vek"}}};
    {
        KVelkaBackupManager beforeUpdate(folder);
        ASSERT_TRUE(beforeUpdate.saveOpenFilesBeforeUpdate(files));
        EXPECT_FALSE(beforeUpdate.isNeedRecoverFileBeforUpdate());
    }
    KVelkaBackupManager next(folder);
    ASSERT_TRUE(next.start());
    EXPECT_TRUE(next.isNeedRecoverFileBeforUpdate());
    EXPECT_EQ(next.getLastOpenFilesBeforUpdate(), files);
    next.stop();

    KVelkaBackupManager later(folder);
    ASSERT_TRUE(later.start());
    EXPECT_FALSE(later.isNeedRecoverFileBeforUpdate());
    EXPECT_TRUE(later.getLastOpenFilesBeforUpdate().isEmpty());
}

} // namespace
