/*
 * Runs real shell processes on a desktop and breaks something under them: writes that fail, a home
 * without write permission, a record cut short, a killed cloud service. A test writes its
 * documents, starts shells, and waits on window titles and stored records before it does the
 * damage, because trouble that came earlier would find nothing to lose or recover. It then
 * compares the files on disk with what the shell says in its log or error output. A last shell is
 * started on the same home to show which tabs survive.
 */
#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "e2e/shell_tabs.h"
#include "host/cloud/cloud_fixture.h"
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
#include <QJsonDocument>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

namespace {

// Replaces a document of the same name. The file is flushed and closed on return, so the path can
// go straight to a shell; a failure ends the whole test program, not just one test.
QString writeDocument(const QString& name, const QByteArray& text)
{
    QDir().mkpath(temporaryPath("docs"));
    QString path = temporaryPath("docs/" + name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

// A file that is missing or cannot be opened reads as empty, so a comparison with expected text
// fails instead of crashing.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Every file under the folder by its relative path, with what it holds.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files count too, so a leftover whose name begins with a dot still shows up in a
    // comparison.
    QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        // Relative keys make two snapshots of a folder comparable with one equality check, and the
        // map keeps them sorted.
        files.insert(QDir(folder).relativeFilePath(path), contents(path));
    }
    return files;
}

/// The settings records under the home, by relative path.
QMap<QString, QByteArray> records(const QString& home)
{
    QMap<QString, QByteArray> found = filesUnder(home + "/sync");
    // Both branches yield the next position, so the loop header must not advance as well; erasing
    // invalidates the current iterator.
    for (auto it = found.begin(); it != found.end();)
        it = it.key().endsWith(".cfg") ? std::next(it) : found.erase(it);
    return found;
}

/// What of the records does not parse, or is no record; empty when all do.
QStringList brokenRecords(const QMap<QString, QByteArray>& found)
{
    // An empty or half-written file parses to a null document, which is no object, so it is listed
    // here along with valid JSON of another kind.
    QStringList broken;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!QJsonDocument::fromJson(it.value()).isObject())
            broken << it.key();
    return broken;
}

/// The work areas as stored: every record of that name.
QByteArray storedWorkAreas(const QString& home)
{
    // The records are joined as raw bytes. That serves a text search, but the result is not one
    // JSON document when there are several.
    QByteArray all;
    const QMap<QString, QByteArray> found = records(home);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.key().endsWith("/workarea.cfg"))
            all += it.value();
    return all;
}

// Searches for plain text across the joined records: it does not tell which record holds a name,
// and a name inside a longer one counts. An empty list gives true.
bool storesAll(const QString& home, const QStringList& names)
{
    const QByteArray stored = storedWorkAreas(home);
    return std::all_of(names.begin(), names.end(), [&](const QString& name) { return stored.contains(name.toUtf8()); });
}

QString logOf(const QString& home)
{
    return QString::fromUtf8(contents(home + "/logs/qor.log"));
}

/// Lets files of the process grow to `bytes` at most: beyond, a write fails as on a full disk.
[[nodiscard]] bool limitFileSize(const QorProcess& qor, rlim_t bytes)
{
    // Reads the present limits first so that the hard limit stays as it is; without privileges a
    // soft limit cannot rise above the hard one, and the test later lifts it again. The kernel
    // also sends SIGXFSZ on a write past the limit, so a shell that left that signal at its
    // default would end here.
    rlimit limit{};
    if (prlimit(pid_t(qor.pid()), RLIMIT_FSIZE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return prlimit(pid_t(qor.pid()), RLIMIT_FSIZE, &limit, nullptr) == 0;
}

/// Sets the mode of the folder and of everything in it; folders keep their search bit.
void setModes(const QString& folder, QFile::Permissions files, QFile::Permissions folders)
{
    // The paths are collected before a mode changes, so the walk itself never runs into the new
    // modes. The folder itself is not among what the iterator finds and is added at the end.
    QDirIterator found(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList all;
    while (found.hasNext())
        all << found.next();
    all << folder;
    for (const QString& path : all)
        QFile::setPermissions(path, QFileInfo(path).isDir() ? folders : files);
}

/// Steps through the window's tabs until it shows the one titled `title`; false when none is.
bool showTab(const QString& window, const QString& title)
{
    // Keys go to the active window, so the caller activates it first. An unsaved document has a
    // star in its title, which belongs in `title`, as in "edited.txt*". If the title does not
    // change within two seconds, as with a single tab, the search gives up.
    for (int step = 0; step < 8 && desktop::title(window) != title + " — Qor"; ++step) {
        const QString before = desktop::title(window);
        desktop::press("ctrl+Tab");
        if (!waitUntil([&] { return desktop::title(window) != before; }, 2s))
            return false;
    }
    // Checked again because the eighth step may have landed on the wanted tab.
    return desktop::title(window) == title + " — Qor";
}

struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

// WithDesktop stands first among the bases because they are built in that order, and
// QGuiApplication needs the display when it is constructed.
class ShellInTrouble : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    /// Runs a shell with the documents until its records hold them all, and kills it.
    void crashWith(const QStringList& documents)
    {
        // A fatal assertion in here leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        QorProcess crashed(documents);
        ASSERT_FALSE(desktop::waitForWindow(" — ", crashed.pid()).isEmpty()) << crashed.describe();
        QStringList names;
        for (const QString& document : documents)
            names << QFileInfo(document).fileName();
        // A visible window does not yet mean stored records. SIGKILL gives the shell no chance to
        // write anything more, so the names must be on disk first.
        ASSERT_TRUE(waitUntil([&] { return storesAll(home, names); })) << storedWorkAreas(home).toStdString();
        crashed.sendSignal(SIGKILL);
        ASSERT_TRUE(crashed.waitForExit());
    }

    const QString home = QorProcess::defaultHome();
};

TEST_F(ShellInTrouble, AFullDiskKeepsEveryFileAndTheTypedText)
{
    // Points this process's settings at the shell's home. The setting is written before the shell
    // starts, and the inner scope ends the settings object by then; the last part of the test
    // expects the tabs back after a normal quit.
    plx::dirs::setDedivoHome(home);
    {
        plx::KCommonSettings settings;
        settings.beginGroup("Application Settings");
        settings.setValue("autorecoverpage", true);
    }
    const QString first = writeDocument("first.txt", "first text");
    const QString edited = writeDocument("edited.txt", "edited text");
    QorProcess qor({first, edited});
    const QString window = desktop::waitForWindow("^edited\\.txt", qor.pid());
    ASSERT_FALSE(window.isEmpty()) << qor.describe();
    ASSERT_TRUE(waitUntil([&] {
        return storesAll(home, {"first.txt", "edited.txt"});
    })) << storedWorkAreas(home).toStdString();
    // Just the names are kept, since the check below is that no record vanishes, whatever it then
    // holds.
    const QStringList recordsBefore = records(home).keys();

    // At zero bytes no regular file of the shell can grow. The limit applies to that process
    // alone, so the test can still write later.txt below.
    ASSERT_TRUE(limitFileSize(qor, 0));
    ASSERT_TRUE(desktop::activate(window));
    desktop::press("ctrl+End");
    desktop::type(" more");
    // The star shows that the typing has arrived; saving before that could find nothing to save.
    ASSERT_FALSE(desktop::waitForWindow("^edited\\.txt\\*", qor.pid()).isEmpty()) << qor.describe();
    desktop::press("ctrl+s");
    const QString later = writeDocument("later.txt", "later text");
    // A second start on the same home passes its document to the running shell and exits, so the
    // new title is awaited under the first shell's process id.
    QorProcess handOver({later});
    ASSERT_TRUE(handOver.waitForExit());
    ASSERT_FALSE(desktop::waitForWindow("^later\\.txt", qor.pid()).isEmpty()) << qor.describe();

    // Neither the log nor the records can be written, so the shell says it on its error output.
    ASSERT_TRUE(waitUntil([&] {
        const QString said = qor.standardError();
        return said.contains("Could not save \"" + edited + "\"") && said.contains("workarea.cfg")
               && said.contains("the file keeps its last version");
    })) << qor.describe();
    EXPECT_EQ(contents(edited), "edited text");
    EXPECT_EQ(contents(first), "first text");
    const QMap<QString, QByteArray> during = records(home);
    for (const QString& record : recordsBefore)
        EXPECT_TRUE(during.contains(record)) << record.toStdString();
    EXPECT_THAT(brokenRecords(during), testing::IsEmpty());
    EXPECT_THAT(storedWorkAreas(home).toStdString(), Not(HasSubstr("later.txt")));
    // Compares all files with the .cfg records alone, so a temporary file left by a failed write
    // would make the lists differ.
    EXPECT_EQ(filesUnder(home + "/sync").keys(), during.keys()) << "a failed write leaves nothing behind";

    // A quit that cannot save is no quit.
    qor.sendSignal(SIGTERM);
    const QString prompt = desktop::waitForWindow("^Save Changes$", qor.pid());
    ASSERT_FALSE(prompt.isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(prompt));
    desktop::press("Return");
    ASSERT_TRUE(desktop::waitForNoWindow("^Save Changes$", qor.pid())) << qor.describe();
    // One message came from ctrl+s and the second from the save that Return set off in the prompt,
    // hence exactly two.
    EXPECT_TRUE(waitUntil([&] { return qor.standardError().count("Could not save") == 2; })) << qor.describe();
    EXPECT_TRUE(qor.isRunning());
    EXPECT_EQ(contents(edited), "edited text");

    // Room again: the records catch up by themselves, and the text saves.
    ASSERT_TRUE(limitFileSize(qor, RLIM_INFINITY));
    ASSERT_TRUE(waitUntil([&] {
        return storesAll(home, {"first.txt", "edited.txt", "later.txt"});
    })) << storedWorkAreas(home).toStdString();
    EXPECT_TRUE(waitUntil([&] { return logOf(home).contains("written after"); })) << logOf(home).toStdString();
    ASSERT_TRUE(desktop::activate(window));
    // later.txt was opened last and is in front, so ctrl+s would go to the wrong document without
    // this step.
    ASSERT_TRUE(showTab(window, "edited.txt*")) << "the typed text is still unsaved; " << qor.describe();
    desktop::press("ctrl+s");
    ASSERT_TRUE(waitUntil([&] { return contents(edited) == "edited text more"; })) << qor.describe();

    qor.sendSignal(SIGTERM);
    ASSERT_TRUE(qor.waitForExit());
    EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    QorProcess next({});
    ASSERT_FALSE(desktop::waitForWindow(" — ", next.pid()).isEmpty()) << next.describe();
    // The tabs were opened as first, edited, later; the expected list is that same circle begun at
    // edited.txt.
    EXPECT_THAT(shellTabs::tabsOfEachWindow(next),
                UnorderedElementsAre(QStringList{"edited.txt", "later.txt", "first.txt"}))
        << next.describe();
}

// Dropping a capability from the bounding set takes effect when a program is executed. The shells
// started from here on lack it, while this process keeps what it has; the drop cannot be undone
// for the rest of the run.
TEST_F(ShellInTrouble, AReadOnlyHomeIsRefusedAndLeftAsItWas)
{
    // Root writes wherever the modes say no, unless its children lose that power.
    ASSERT_TRUE(geteuid() != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0)
        << "running as root without the right to give up overriding file modes: " << std::strerror(errno);
    const QStringList documents{writeDocument("one.txt", "one"), writeDocument("two.txt", "two")};
    ASSERT_NO_FATAL_FAILURE(crashWith(documents));
    // Takes in the whole home, log included, so the later comparison also proves that the refused
    // start logged nothing there.
    const QMap<QString, QByteArray> before = filesUnder(home);

    // Folders stay readable and searchable: the shell can look at everything but can neither
    // create, rename nor change a file.
    setModes(home, QFile::ReadOwner, QFile::ReadOwner | QFile::ExeOwner);
    {
        QorProcess refused({});
        ASSERT_TRUE(refused.waitForExit());
        EXPECT_TRUE(refused.exitedWith(1)) << refused.describe();
        EXPECT_THAT(refused.standardError().toStdString(), HasSubstr("Cannot write in the home " + home.toStdString()));
    }
    // Write permission has to return before the next start, which would otherwise be refused in
    // the same way.
    setModes(home, QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(filesUnder(home), before);

    // The crash that the refused start saw is still there to be recovered.
    QorProcess next({});
    ASSERT_FALSE(desktop::waitForWindow(" — ", next.pid()).isEmpty()) << next.describe();
    EXPECT_THAT(shellTabs::tabsOfEachWindow(next), UnorderedElementsAre(QStringList{"one.txt", "two.txt"}))
        << next.describe();
    EXPECT_EQ(contents(documents.first()), "one");
}

TEST_F(ShellInTrouble, ATruncatedRecordIsMovedAsideWholeAndTheNextStartWorks)
{
    const QStringList documents{writeDocument("kept.txt", "kept"), writeDocument("also.txt", "also")};
    ASSERT_NO_FATAL_FAILURE(crashWith(documents));
    const QStringList workAreas = records(home).keys().filter(QRegularExpression("/workarea\\.cfg$"));
    // The documents share one window, so one work area is expected, and the test can cut that
    // record without choosing.
    ASSERT_EQ(workAreas.size(), 1);
    const QString record = home + "/sync/" + workAreas.first();
    QByteArray cut = contents(record);
    // Drops half, rounded down: of 101 bytes 50 go and 51 stay. The closing brace is lost, so the
    // rest no longer parses as JSON.
    cut.chop(cut.size() / 2);
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(cut), cut.size());
    }

    {
        QorProcess qor({});
        ASSERT_FALSE(desktop::waitForWindow(" — ", qor.pid()).isEmpty()) << qor.describe();
        const QString warning = "cannot read " + record;
        ASSERT_TRUE(waitUntil([&] { return logOf(home).contains(warning); })) << logOf(home).toStdString();
        // The shell chooses the ending of the name, so it is matched by pattern; the full path is
        // then looked for in the log.
        const QStringList aside = QDir(QFileInfo(record).path()).entryList({"workarea.cfg.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        const QString asidePath = QFileInfo(record).path() + '/' + aside.first();
        EXPECT_EQ(contents(asidePath), cut) << "moved aside whole, never written over";
        EXPECT_THAT(logOf(home).toStdString(), HasSubstr(QString("moved it to " + asidePath).toStdString()));
        qor.sendSignal(SIGTERM);
        ASSERT_TRUE(qor.waitForExit());
        EXPECT_TRUE(qor.exitedWith(0)) << qor.describe();
    }

    QorProcess next({documents.first()});
    ASSERT_FALSE(desktop::waitForWindow("^kept\\.txt", next.pid()).isEmpty()) << next.describe();
    EXPECT_TRUE(waitUntil([&] { return storesAll(home, {"kept.txt"}); })) << "a new record in its place";
    EXPECT_THAT(brokenRecords(records(home)), testing::IsEmpty());
    EXPECT_EQ(contents(documents.at(0)), "kept");
    EXPECT_EQ(contents(documents.at(1)), "also");
    // Still one: the later start neither removed the file put aside nor had another record to
    // move.
    EXPECT_EQ(QDir(QFileInfo(record).path()).entryList({"workarea.cfg.unreadable-*"}, QDir::Files).size(), 1);
}

/// The process that holds the cloud folder's lock.
qint64 servicePid(const QString& folder)
{
    // Reads who holds the lock without trying to take it, so the service is not disturbed. Zero
    // means that no owner could be read.
    QLockFile lock(QDir(folder).filePath(QStringLiteral("qor-cloud.lock")));
    qint64 pid = 0;
    return lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

TEST_F(ShellInTrouble, AKilledServiceComesBackAndTheShellsWorkOn)
{
    const QString cloud = temporaryPath("cloud");
    const QString alphaHome = temporaryPath("home-alpha");
    const QString betaHome = temporaryPath("home-beta");
    const QString alphaText = writeDocument("alpha.txt", "alpha");
    const QString betaText = writeDocument("beta.txt", "beta");
    // Each shell gets its own home, or the second would hand its document to the first and exit.
    // They share the user and the cloud folder and differ in device name.
    const auto shell = [&](const QString& shellHome, const QString& device, const QString& document) {
        return std::make_unique<QorProcess>(
            QStringList{"--home", shellHome, "--user", "u1", "--device", device, "--cloud", cloud, document});
    };
    auto alpha = shell(alphaHome, "Alpha", alphaText);
    auto beta = shell(betaHome, "Beta", betaText);
    const QString alphaWindow = desktop::waitForWindow("^alpha\\.txt", alpha->pid());
    ASSERT_FALSE(alphaWindow.isEmpty()) << alpha->describe();
    ASSERT_FALSE(desktop::waitForWindow("^beta\\.txt", beta->pid()).isEmpty()) << beta->describe();
    ASSERT_TRUE(waitUntil([&] { return storesAll(alphaHome, {"alpha.txt"}) && storesAll(betaHome, {"beta.txt"}); }));
    ASSERT_TRUE(desktop::activate(alphaWindow));
    desktop::press("ctrl+End");
    desktop::type(" typed");
    ASSERT_FALSE(desktop::waitForWindow("^alpha\\.txt\\*", alpha->pid()).isEmpty()) << alpha->describe();

    const qint64 killed = servicePid(cloud);
    // Must hold before the kill: process id 0 would send the signal to the test's own process
    // group.
    ASSERT_GT(killed, 0);
    ::kill(pid_t(killed), SIGKILL);
    for (const QString& shellHome : {alphaHome, betaHome}) {
        EXPECT_TRUE(waitUntil([&] {
            const QString log = logOf(shellHome);
            return log.contains("Lost the connection to the cloud service")
                   && log.contains("Connected to the cloud service in " + cloud + " again");
        })) << logOf(shellHome).toStdString();
    }
    // Asked before the process id is compared, because a killed service leaves its lock file
    // behind with the old id in it.
    EXPECT_TRUE(CloudServiceProcess::answers(cloud));
    EXPECT_NE(servicePid(cloud), killed);

    // The unsaved text is still there, and saves.
    ASSERT_TRUE(alpha->isRunning() && beta->isRunning());
    ASSERT_FALSE(desktop::waitForWindow("^alpha\\.txt\\*", alpha->pid()).isEmpty()) << alpha->describe();
    ASSERT_TRUE(desktop::activate(alphaWindow));
    desktop::press("ctrl+s");
    ASSERT_TRUE(waitUntil([&] { return contents(alphaText) == "alpha typed"; })) << alpha->describe();
    EXPECT_EQ(contents(betaText), "beta");
    for (const QString& shellHome : {alphaHome, betaHome})
        EXPECT_THAT(brokenRecords(records(shellHome)), testing::IsEmpty());

    alpha->sendSignal(SIGKILL);
    ASSERT_TRUE(alpha->waitForExit());
    alpha.reset();
    // Starts without a document, so the tab can come from nothing but what was stored. Beta keeps
    // running on the same cloud folder meanwhile.
    const auto next = std::make_unique<QorProcess>(
        QStringList{"--home", alphaHome, "--user", "u1", "--device", "Alpha", "--cloud", cloud});
    ASSERT_FALSE(desktop::waitForWindow(" — ", next->pid()).isEmpty()) << next->describe();
    EXPECT_THAT(shellTabs::tabsOfEachWindow(*next), UnorderedElementsAre(QStringList{"alpha.txt"})) << next->describe();
}

} // namespace
