/*
 * Checks the launcher that starts a program as a pool task or by a direct call to run. Shell
 * scripts write what they received into a temporary file, which shows that arguments arrive
 * unchanged and that a detached program really ran.
 */
#include "uikit/process_launcher.h"

#include "support/fork_count.h"
#include "support/printers.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ProcessLauncher, HandsEachArgumentToTheProgramAsItStandsFromAPoolThread)
{
    const QString out = temporaryPath("argument");
    const QString argument = "plugin://pageBrowser?a b;$(rm -rf x)`y`";
    // After -c and the script, the shell takes "sh" as $0, the argument as $1 and the output path
    // as $2. Characters such as $ and ` would alter the result if a further shell read them on the
    // way.
    KProcessLauncher launcher({"-c", "printf '%s' \"$1\" > \"$2\"", "sh", argument, out}, "/bin/sh",
                              /*detached=*/false);
    // The pool deletes finished tasks by default, which must not happen to an object on the stack.
    launcher.setAutoDelete(false);
    QThreadPool::globalInstance()->start(&launcher);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(launcher.started());
    EXPECT_EQ(contentOf(out), argument);

    KProcessLauncher detached({"-c", "printf done > \"$1\"", "sh", out}, "/bin/sh");
    detached.run();
    EXPECT_TRUE(detached.started());
    // A detached program may still be running when run returns, so its output is waited for.
    EXPECT_TRUE(waitUntil([&] { return contentOf(out) == "done"; }));
}

TEST(ProcessLauncher, ADetachedProgramStartsWithoutForkingAndAMissingOneFails)
{
    const QString out = temporaryPath("detached");
    // Taken before the launch, so that the later comparison counts just the forks made in between.
    const int forks = forksSoFar();
    KProcessLauncher detached({"-c", "printf done > \"$1\"", "sh", out}, "/bin/sh");
    detached.setAutoDelete(false);
    QThreadPool::globalInstance()->start(&detached);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(detached.started());
    EXPECT_TRUE(waitUntil([&] { return contentOf(out) == "done"; }));
    EXPECT_EQ(forksSoFar(), forks);

    KProcessLauncher missing({}, temporaryPath("no-such-program"));
    missing.run();
    EXPECT_FALSE(missing.started());
}

TEST(ProcessLauncher, WithoutAProgramStartsNothing)
{
    KProcessLauncher launcher({"/velkarion", "plugin://pageBrowser?YWJj"}, {});
    launcher.run();
    EXPECT_FALSE(launcher.started());
}
