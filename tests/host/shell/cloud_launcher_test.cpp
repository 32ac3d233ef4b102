/*
 * Checks how the launcher starts the cloud service, once with the program of this build and once
 * with a path where there is no program. The first test learns the process id from the lock file
 * in the service's folder and ends the process with it, so that the service does not outlive the
 * test.
 */
#include "shell/cloud_launcher.h"

#include "runtime/dirs.h"

#include "support/files.h"
#include "support/fork_count.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

/// The qor-cloud of this build, found as the shell finds it.
QString serviceProgram()
{
    return plx::dirs::install() + QStringLiteral("/qor-cloud");
}

/// The service holds its folder's lock, which names its process first.
qint64 servicePid(const QString& folder)
{
    // A file without a number on its first line gives 0, as value(0) and toLongLong() both fall
    // back quietly.
    return readWholeFile(QDir(folder).filePath("qor-cloud.lock")).split('\n').value(0).toLongLong();
}

} // namespace

TEST(CloudLauncher, StartsTheServiceWithoutForkingTheShellAndWaitsUntilItAnswers)
{
    const QString folder = temporaryPath("cloud");
    KQorCloudLauncher launcher(folder, serviceProgram());
    const int forks = forksSoFar();
    QString error;
    ASSERT_TRUE(launcher.ensureRunning(&error)) << error.toStdString();
    EXPECT_EQ(forksSoFar(), forks);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("qor-cloud.log")));

    const qint64 pid = servicePid(folder);
    // The id must be positive before it reaches kill(), which takes 0 as the whole process group
    // of the caller.
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // A killed process keeps its /proc entry until it has been reaped, so this waits for that too.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }));
}

TEST(CloudLauncher, AServiceThatCannotStartIsReported)
{
    const QString missing = temporaryPath("no-such-service");
    KQorCloudLauncher launcher(temporaryPath("cloud"), missing);
    QString error;
    EXPECT_FALSE(launcher.ensureRunning(&error));
    EXPECT_EQ(error, QStringLiteral("Cannot start %1.").arg(missing));
}
