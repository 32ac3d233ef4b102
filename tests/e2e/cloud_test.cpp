/*
 * Runs three `qor` shells as separate processes on one cloud folder and checks which devices a
 * user sees online. A fourth device, the watcher, asks the bus directly: it should list itself and
 * the two shells of its own user u1, but not the shell of u2. The test then kills the process that
 * holds the folder's lock and expects the same list once the watcher is connected again. At the
 * end it stops the shells and expects the watcher to be alone.
 */
#include "e2e/qor_process.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLockFile>
#include <QSettings>

#include <csignal>
#include <gmock/gmock.h>

using testing::UnorderedElementsAre;

namespace {

/// The names of the user's devices that the bus lists as online.
QStringList onlineDevices(TestDevice& asker)
{
    QStringList names;
    const BusReply list = asker.request({2, 2}, {{"status", 1}});
    // An answer without these fields turns into an empty list, since Qt's JSON accessors give
    // empty values for missing keys. The waits in the test then just ask again.
    for (const QJsonValue device : list.body.value("data").toObject().value("devices").toArray())
        names << device.toObject().value("identify_info").toObject().value("device_name").toString();
    return names;
}

/// Whether the process has the library mapped.
bool hasLoaded(qint64 pid, const QString& library)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

/// The process that holds the cloud folder's lock.
qint64 servicePid(const QString& folder)
{
    QLockFile lock(QDir(folder).filePath(QStringLiteral("qor-cloud.lock")));
    qint64 pid = 0;
    // This reads the lock file without trying to take the lock; 0 stands for "no holder could be
    // read".
    return lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

using ShellsOfOneUser = WithApplication<QCoreApplication>;

TEST_F(ShellsOfOneUser, ListEachOtherAndComeBackWithTheService)
{
    const QString cloud = temporaryPath(QStringLiteral("cloud"));
    const QString busHome = temporaryPath(QStringLiteral("home-beta"));
    QDir().mkpath(busHome);
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the switch is on disk before Beta starts with this home. Alpha has no such entry and
    // serves as the counter-check for the library below.
    QSettings(busHome + QStringLiteral("/qor.ini"), QSettings::IniFormat).setValue("switch/MirtalHub", true);

    QorProcess alpha({"--home", temporaryPath("home-alpha"), "--user", "u1", "--device", "Alpha", "--cloud", cloud});
    QorProcess beta({"--home", busHome, "--user", "u1", "--device", "Beta", "--cloud", cloud});
    QorProcess stranger({"--home", temporaryPath("home-gamma"), "--user", "u2", "--device", "Gamma", "--cloud", cloud});
    ASSERT_TRUE(waitUntil([&] { return CloudServiceProcess::answers(cloud); })) << alpha.describe();
    TestDevice watcher(cloud, "watcher", "u1");
    ASSERT_TRUE(watcher.waitForConnection());
    ASSERT_TRUE(waitUntil([&] { return onlineDevices(watcher).size() == 3; })) << alpha.describe();
    EXPECT_THAT(onlineDevices(watcher), UnorderedElementsAre("Alpha", "Beta", "Device watcher"));
    EXPECT_TRUE(hasLoaded(beta.pid(), QStringLiteral("libmirtalhub.so")));
    EXPECT_FALSE(hasLoaded(alpha.pid(), QStringLiteral("libmirtalhub.so")));

    const qint64 first = servicePid(cloud);
    // A pid of 0 must not reach `kill`, which would then signal the test's own process group.
    ASSERT_GT(first, 0);
    ::kill(pid_t(first), SIGKILL);
    // The shells start it again by themselves.
    ASSERT_TRUE(watcher.waitForConnection(2)) << alpha.describe();
    EXPECT_NE(servicePid(cloud), first);
    ASSERT_TRUE(waitUntil([&] { return onlineDevices(watcher).size() == 3; }));
    EXPECT_THAT(onlineDevices(watcher), UnorderedElementsAre("Alpha", "Beta", "Device watcher"));

    for (QorProcess* shell : {&alpha, &beta, &stranger}) {
        shell->sendSignal(SIGTERM);
        ASSERT_TRUE(shell->waitForExit());
    }
    EXPECT_THAT(onlineDevices(watcher), UnorderedElementsAre("Device watcher"));
}

} // namespace
