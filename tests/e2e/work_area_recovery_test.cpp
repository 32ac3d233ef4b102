/*
 * Checks that a shell started without documents brings back the windows and tabs of the one before
 * it, whether that was killed or quit normally. The tests open documents through the command line,
 * add a window by keyboard, and hand it more documents through a second process that exits at
 * once. Two of them watch the store on disk before sending SIGKILL, since what is not yet written
 * then is lost. The last quits with SIGTERM and relies on a setting written beforehand.
 */
#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "e2e/shell_tabs.h"
#include "host/uikit/with_application.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <gmock/gmock.h>

using namespace std::chrono_literals;
using testing::UnorderedElementsAre;

namespace {

QString writeDocument(const QString& name)
{
    QDir().mkpath(temporaryPath("docs"));
    QString path = temporaryPath("docs/" + name);
    QFile file(path);
    // The text is 9 bytes long, so a short write counts as a failure too and ends the test
    // program.
    if (!file.open(QIODevice::WriteOnly) || file.write("some text") != 9)
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

// What the shell's store holds of the work areas, as another program would read it.
QByteArray storedWorkAreas()
{
    // Read afresh from disk on each call, so it can be polled. A record that cannot be opened is
    // skipped, and the rest are joined for a plain text search.
    QByteArray all;
    QDirIterator records(QorProcess::defaultHome() + "/sync", {"workarea.cfg"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (records.hasNext()) {
        QFile record(records.next());
        if (record.open(QIODevice::ReadOnly))
            all += record.readAll();
    }
    return all;
}

/// A shell on an X display of the test's own, driven with the keyboard.
struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

// The desktop base comes first so that the display exists before QGuiApplication is constructed.
class WorkAreasOfTheShell : private WithDesktop, public WithApplication<QGuiApplication>
{
};

TEST_F(WorkAreasOfTheShell, BothWindowsComeBackWithTheirTabsInOrderAfterAKill)
{
    const QStringList first{writeDocument("a1.txt"), writeDocument("a2.txt"), writeDocument("a3.txt")};
    const QStringList second{writeDocument("b1.txt"), writeDocument("b2.txt")};
    auto killed = std::make_unique<QorProcess>(first);
    // The document given last is the one in front, so its title tells that the whole list has been
    // opened.
    const QString window = desktop::waitForWindow("^a3\\.txt", killed->pid());
    ASSERT_FALSE(window.isEmpty()) << killed->describe();
    // The shortcut reaches whichever window is active, so the shell's must be activated before a
    // second one is asked for.
    ASSERT_TRUE(desktop::activate(window));
    desktop::press("ctrl+shift+n");
    ASSERT_TRUE(waitUntil([&] { return desktop::windows(" — ", killed->pid()).size() == 2; })) << killed->describe();
    // This process passes its documents to the running shell and ends. They land in the new
    // window, which is why b1 and b2 are later expected apart from the others.
    QorProcess handOver(second);
    ASSERT_TRUE(handOver.waitForExit());
    ASSERT_FALSE(desktop::waitForWindow("^b2\\.txt", killed->pid()).isEmpty()) << killed->describe();

    // Within a second every document is on disk.
    const auto allStored = [&] {
        const QByteArray stored = storedWorkAreas();
        const QStringList all = first + second;
        return std::all_of(all.begin(), all.end(),
                           [&](const QString& path) { return stored.contains(QFileInfo(path).fileName().toUtf8()); });
    };
    // The one second is part of what is tested, not just a timeout. Missing it is no fatal
    // failure, so the test goes on to show what comes back.
    EXPECT_TRUE(waitUntil(allStored, 1s)) << storedWorkAreas().toStdString();
    killed->sendSignal(SIGKILL);
    ASSERT_TRUE(killed->waitForExit());
    killed.reset();

    QorProcess next({});
    ASSERT_TRUE(waitUntil([&] { return desktop::windows(" — ", next.pid()).size() == 2; })) << next.describe();
    // The windows may come in any order, but the tabs of each must match their list exactly, order
    // included.
    EXPECT_THAT(shellTabs::tabsOfEachWindow(next),
                UnorderedElementsAre(QStringList{"a1.txt", "a2.txt", "a3.txt"}, QStringList{"b1.txt", "b2.txt"}))
        << next.describe();
}

// The second shell gets no documents and no input, so the third start depends on the restored
// areas having been stored again under a new process.
TEST_F(WorkAreasOfTheShell, WindowsComeBackAfterTwoKillsInARow)
{
    const QStringList first{writeDocument("e1.txt"), writeDocument("e2.txt")};
    const QStringList second{writeDocument("f1.txt")};
    {
        QorProcess killed(first);
        const QString window = desktop::waitForWindow("^e2\\.txt", killed.pid());
        ASSERT_FALSE(window.isEmpty()) << killed.describe();
        ASSERT_TRUE(desktop::activate(window));
        desktop::press("ctrl+shift+n");
        ASSERT_TRUE(waitUntil([&] { return desktop::windows(" — ", killed.pid()).size() == 2; }));
        QorProcess handOver(second);
        ASSERT_TRUE(handOver.waitForExit());
        ASSERT_FALSE(desktop::waitForWindow("^f1\\.txt", killed.pid()).isEmpty()) << killed.describe();
        EXPECT_TRUE(waitUntil([] { return storedWorkAreas().contains("f1.txt"); }, 1s));
        killed.sendSignal(SIGKILL);
        ASSERT_TRUE(killed.waitForExit());
    }
    // Back once, and killed again before anything changes.
    {
        QorProcess killed({});
        ASSERT_TRUE(waitUntil([&] { return desktop::windows(" — ", killed.pid()).size() == 2; })) << killed.describe();
        EXPECT_THAT(shellTabs::tabsOfEachWindow(killed),
                    UnorderedElementsAre(QStringList{"e1.txt", "e2.txt"}, QStringList{"f1.txt"}));
        const QString pid = QString::number(killed.pid());
        // Waits until both restored areas carry the second shell's process id, one for each
        // window, so that the kill comes after it has taken them over. The quotes belong to the
        // search: 432 must not match inside 4321.
        EXPECT_TRUE(waitUntil([&] { return storedWorkAreas().count("\"pid\":\"" + pid.toUtf8() + "\"") >= 2; }, 2s))
            << storedWorkAreas().toStdString();
        killed.sendSignal(SIGKILL);
        ASSERT_TRUE(killed.waitForExit());
    }

    QorProcess next({});
    ASSERT_TRUE(waitUntil([&] { return desktop::windows(" — ", next.pid()).size() == 2; })) << next.describe();
    EXPECT_THAT(shellTabs::tabsOfEachWindow(next),
                UnorderedElementsAre(QStringList{"e1.txt", "e2.txt"}, QStringList{"f1.txt"}))
        << storedWorkAreas().toStdString();
}

TEST_F(WorkAreasOfTheShell, LastActiveAreaComesBackAfterAQuitWithAutoRecoverOn)
{
    // Makes the settings object below write to the home that the shell will use; it has to come
    // before that object is created.
    plx::dirs::setDedivoHome(QorProcess::defaultHome());
    {
        plx::KCommonSettings settings;
        settings.beginGroup("Application Settings");
        settings.setValue("autorecoverpage", true);
    }
    const QStringList documents{writeDocument("c1.txt"), writeDocument("c2.txt"), writeDocument("c3.txt")};
    {
        QorProcess qor(documents);
        ASSERT_FALSE(desktop::waitForWindow("^c3\\.txt", qor.pid()).isEmpty()) << qor.describe();
        // The documents are unchanged, so the quit should need no answer to a prompt and end with
        // code 0. Unlike after a kill, the shell has ended in order, and the areas are expected
        // back with the setting on.
        qor.sendSignal(SIGTERM);
        ASSERT_TRUE(qor.waitForExit());
        ASSERT_TRUE(qor.exitedWith(0)) << qor.describe();
    }

    QorProcess next({});
    ASSERT_FALSE(desktop::waitForWindow(" — ", next.pid()).isEmpty()) << next.describe();
    EXPECT_THAT(shellTabs::tabsOfEachWindow(next), UnorderedElementsAre(QStringList{"c1.txt", "c2.txt", "c3.txt"}))
        << next.describe();
}

} // namespace
