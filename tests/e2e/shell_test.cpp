#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

const QString kDocuments = QStringLiteral("docs");

QString documentPath(const QString& name)
{
    QDir().mkpath(temporaryPath(kDocuments));
    return temporaryPath(kDocuments + QLatin1Char('/') + name);
}

QString writeDocument(const QString& name, const QByteArray& contents)
{
    QString path = documentPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

/// The regular expression (POSIX, extended) of a window title that begins with `text`.
QString titleStartingWith(const QString& text)
{
    QString pattern = QStringLiteral("^");
    for (const QChar character : text) {
        if (QStringLiteral(".[]{}()\\*+?^$|").contains(character))
            pattern += QLatin1Char('\\');
        pattern += character;
    }
    return pattern;
}

/// The run markers of the shells that use the default home: one per running shell, and one per crashed run.
QStringList runMarkers()
{
    return QDir(QorProcess::defaultHome() + QStringLiteral("/backup/runs")).entryList(QDir::Files | QDir::Hidden);
}

/// Files that a run left in the user's folders outside its home.
QStringList filesOutsideTheHome()
{
    QStringList files;
    for (const char* folder : {"config", "data", "cache"}) {
        QDirIterator found(temporaryPath(QLatin1String(folder)), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
    }
    return files;
}

/// Starts the display before the application connects to it.
struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

/// A shell on an X display of the test's own, driven with the keyboard.
class ShellOnTheDesktop : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    /// Waits for a window of `qor` whose title begins with `title`. Empty when none shows.
    QString windowTitled(QorProcess& qor, const QString& title)
    {
        QString window = desktop::waitForWindow(titleStartingWith(title), qor.pid());
        EXPECT_FALSE(window.isEmpty()) << "no window titled " << title.toStdString() << "; " << qor.describe();
        return window;
    }

    /// What the display's own programs left before any shell ran.
    QStringList displayFiles = filesOutsideTheHome();
};

TEST_F(ShellOnTheDesktop, TypedTextIsSavedExactlyInPlaceOfTheFile)
{
    const QString path = writeDocument(QStringLiteral("a.txt"), "Grüße");
    const ino_t originalInode = inodeOf(path);
    QorProcess qor({path});
    const QString window = windowTitled(qor, QStringLiteral("a.txt"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(desktop::activate(window));

    desktop::press(QStringLiteral("ctrl+End"));
    desktop::type(QStringLiteral(", world"));
    desktop::press(QStringLiteral("ctrl+s"));

    EXPECT_TRUE(waitUntil([&] { return contents(path) == "Grüße, world"; }))
        << "the file holds: " << contents(path).toStdString() << "; " << qor.describe();
    EXPECT_NE(inodeOf(path), originalInode) << "a save replaces the file whole";
    EXPECT_EQ(QDir(temporaryPath(kDocuments)).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    EXPECT_THAT(desktop::title(window).toStdString(), StartsWith("a.txt"));
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("edited-file")).isEmpty());

    qor.sendSignal(SIGTERM);
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    EXPECT_EQ(filesOutsideTheHome(), displayFiles) << "all state lies under the home";
}

TEST_F(ShellOnTheDesktop, SecondStartHandsItsFileToTheFirst)
{
    const QString first = writeDocument(QStringLiteral("first.txt"), "one");
    writeDocument(QStringLiteral("second.txt"), "two");
    QorProcess running({first});
    ASSERT_FALSE(windowTitled(running, QStringLiteral("first.txt")).isEmpty());

    QorProcess later({kDocuments + QStringLiteral("/second.txt")});
    ASSERT_TRUE(later.waitForExit());
    EXPECT_TRUE(later.exitedWith(0)) << later.describe();

    EXPECT_FALSE(windowTitled(running, QStringLiteral("second.txt")).isEmpty());
    EXPECT_TRUE(running.isRunning());
}

TEST_F(ShellOnTheDesktop, TerminationSignalQuitsInOrder)
{
    const QString path = writeDocument(QStringLiteral("calm.txt"), "nothing to save");
    QorProcess qor({path});
    ASSERT_FALSE(windowTitled(qor, QStringLiteral("calm.txt")).isEmpty());
    EXPECT_EQ(runMarkers().size(), 1);

    qor.sendSignal(SIGTERM);
    ASSERT_TRUE(qor.waitForExit()) << qor.describe();
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    EXPECT_EQ(contents(path), "nothing to save");
    EXPECT_THAT(runMarkers(), testing::IsEmpty()) << "an orderly end leaves no sign of a crash";

    QorProcess next({path});
    EXPECT_FALSE(windowTitled(next, QStringLiteral("calm.txt")).isEmpty()) << "the home is free again";
}

TEST_F(ShellOnTheDesktop, HomeOfAKilledShellIsTakenOver)
{
    const QString path = writeDocument(QStringLiteral("left.txt"), "left behind");
    auto killed = std::make_unique<QorProcess>(QStringList{path});
    ASSERT_FALSE(windowTitled(*killed, QStringLiteral("left.txt")).isEmpty());
    killed->sendSignal(SIGKILL);
    ASSERT_TRUE(killed->waitForExit());
    killed.reset();

    QorProcess next({path});
    EXPECT_FALSE(windowTitled(next, QStringLiteral("left.txt")).isEmpty());
    EXPECT_TRUE(next.isRunning());
}

TEST_F(ShellOnTheDesktop, TerminationSignalAsksAboutUnsavedWorkFirst)
{
    const QString path = writeDocument(QStringLiteral("draft.txt"), "draft");
    QorProcess qor({path});
    const QString window = windowTitled(qor, QStringLiteral("draft.txt"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(desktop::activate(window));
    desktop::press(QStringLiteral("ctrl+End"));
    desktop::type(QStringLiteral(" two"));
    ASSERT_FALSE(windowTitled(qor, QStringLiteral("draft.txt*")).isEmpty()) << "the title marks the change";

    // Cancelled: the shell and its unsaved text stay.
    qor.sendSignal(SIGTERM);
    QString prompt = windowTitled(qor, QStringLiteral("Save Changes"));
    ASSERT_FALSE(prompt.isEmpty());
    ASSERT_TRUE(desktop::activate(prompt));
    desktop::press(QStringLiteral("Escape"));
    ASSERT_TRUE(desktop::waitForNoWindow(titleStartingWith(QStringLiteral("Save Changes")), qor.pid()));
    EXPECT_TRUE(qor.isRunning());
    EXPECT_EQ(contents(path), "draft");

    // Asked again, and saved.
    qor.sendSignal(SIGTERM);
    prompt = windowTitled(qor, QStringLiteral("Save Changes"));
    ASSERT_FALSE(prompt.isEmpty());
    ASSERT_TRUE(desktop::activate(prompt));
    desktop::press(QStringLiteral("Return"));
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    EXPECT_EQ(contents(path), "draft two");
}

TEST_F(ShellOnTheDesktop, MissingFileLeavesNoFileBehind)
{
    const QString path = documentPath(QStringLiteral("missing.txt"));
    QorProcess qor({path});
    ASSERT_FALSE(windowTitled(qor, QStringLiteral("missing.txt")).isEmpty());
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("missing-file")).isEmpty());

    qor.sendSignal(SIGTERM);
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    EXPECT_FALSE(QFileInfo::exists(path));
    const QByteArray log = contents(QorProcess::defaultHome() + QStringLiteral("/logs/qor.log"));
    EXPECT_THAT(log.toStdString(),
                HasSubstr(QStringLiteral("The file \"%1\" does not exist.").arg(path).toStdString()));
}

/// A shell that ends before it shows anything, so it needs no display.
using ShellWithoutDisplay = WithApplication<QCoreApplication>;

TEST_F(ShellWithoutDisplay, RefusesWhatItCannotDoWithAReason)
{
    const QString plainFile = writeDocument(QStringLiteral("plain"), "not a folder");
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {{"--panel", "side"}, 2, "qor: Unknown panel 'side'; use integrated|classic|popup."},
        {{"--user", "u1", "--signed-out"}, 2, "qor: Give either --user or --signed-out."},
        {{"--home", plainFile}, 1, "is not a folder"},
        {{"--home", plainFile + "/home"}, 1, "Cannot make the home folder"},
    };
    for (const auto& [arguments, exitCode, reason] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QorProcess qor(arguments);
        ASSERT_TRUE(qor.waitForExit());
        EXPECT_TRUE(qor.exitedWith(exitCode)) << qor.describe();
        EXPECT_THAT(qor.standardError().toStdString(), HasSubstr(reason));
    }
    EXPECT_EQ(contents(plainFile), "not a folder");
}

TEST_F(ShellWithoutDisplay, SaysSoWhenThereIsNoDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QorProcess qor({}, environment);
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(1)) << qor.describe();
    EXPECT_THAT(qor.standardError().toStdString(), HasSubstr("qor: No display"));
}

TEST_F(ShellWithoutDisplay, HelpNeedsNoDisplay)
{
    QorProcess qor({QStringLiteral("--help")});
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    EXPECT_THAT(qor.standardOutput().toStdString(), HasSubstr("--panel <kind>"));
    EXPECT_FALSE(QFileInfo::exists(QorProcess::defaultHome())) << "asking for help makes no home";
}

} // namespace
