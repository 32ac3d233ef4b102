#include "runtime/detached_process.h"

#include "support/files.h"
#include "support/fork_count.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr auto kShell = "/bin/sh";

/// A shell line run as the program: `$1` onwards are `arguments`.
plx::process::KDetachedProgram shellLine(const QString& line, const QStringList& arguments = {})
{
    plx::process::KDetachedProgram detached;
    detached.program = QString::fromLatin1(kShell);
    detached.arguments = QStringList{"-c", line, "sh"} + arguments;
    return detached;
}

bool processGone(qint64 pid)
{
    // A zombie keeps its entry until its parent collects it.
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

TEST(DetachedProcess, StartsInASessionOfItsOwnWithItsArgumentsFolderEnvironmentAndChannels)
{
    const QString folder = temporaryPath("work");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString input = writeTemporaryFile("input", "from the file\n");
    const QString output = writeTemporaryFile("output", "kept\n");
    const QString argument = "a b;$(rm -rf x)`y`";
    auto detached = shellLine("read line; printf '%s|%s|%s|%s|' \"$1\" \"$PWD\" \"$PROBE\" \"$line\"; "
                              "printf '%s %s' $$ \"$(cut -d' ' -f6 /proc/$$/stat)\" >&2",
                              {argument});
    detached.workingDirectory = folder;
    detached.environment = QStringList{"PROBE=given", "PATH=/usr/bin:/bin"};
    detached.inputFile = input;
    detached.outputFile = output;
    detached.errorFile = output;
    qint64 pid = 0;
    ASSERT_TRUE(plx::process::startDetached(detached, &pid));
    ASSERT_TRUE(waitUntil([&] { return processGone(pid); }));
    const QString sessionOfItsOwn = QStringLiteral("%1 %1").arg(pid);
    EXPECT_EQ(QString::fromLocal8Bit(readWholeFile(output)),
              "kept\n" + argument + '|' + folder + "|given|from the file|" + sessionOfItsOwn);
}

TEST(DetachedProcess, AMissingProgramFolderOrFileIsAFailure)
{
    const auto missing = temporaryPath("missing");
    plx::process::KDetachedProgram noPath = shellLine("true");
    noPath.program = missing;
    plx::process::KDetachedProgram noName = shellLine("true");
    noName.program = "no-such-program-anywhere";
    plx::process::KDetachedProgram noFolder = shellLine("true");
    noFolder.workingDirectory = missing;
    plx::process::KDetachedProgram noInput = shellLine("true");
    noInput.inputFile = missing;
    plx::process::KDetachedProgram noOutputFolder = shellLine("true");
    noOutputFolder.outputFile = missing + "/log";
    for (const auto& detached : {noPath, noName, noFolder, noInput, noOutputFolder}) {
        qint64 pid = 0;
        QString error;
        EXPECT_FALSE(plx::process::startDetached(detached, &pid, &error)) << detached.program.toStdString();
        EXPECT_EQ(pid, 0);
        EXPECT_TRUE(error.contains(detached.program)) << error.toStdString();
    }
}

TEST(DetachedProcess, LeavesNoZombieAndRunsNoForkHandler)
{
    const int forks = forksSoFar();
    QList<qint64> pids;
    for (const auto& line : {"true", "exit 3", "kill -KILL $$"}) {
        qint64 pid = 0;
        ASSERT_TRUE(plx::process::startDetached(shellLine(line), &pid)) << line;
        pids.append(pid);
    }
    for (const qint64 pid : pids)
        EXPECT_TRUE(waitUntil([&] { return processGone(pid); })) << pid;
    EXPECT_EQ(forksSoFar(), forks);
}
