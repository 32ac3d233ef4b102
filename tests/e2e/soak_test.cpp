// The shell, driven as a person would drive it with seeded random actions and killed at a random moment, again and
// again. The actions open, edit, save, close and lock tabs, cancel closes, move tabs within a window and to other
// windows and areas, switch areas and open and close windows; every other round runs the classic panel, which
// switches to a new area by keyboard. After each restart every record still parses, every tab that had been open
// for a second is back exactly once and in its order, and no document file is damaged. KVELKA_SOAK_ROUNDS sets the
// number of rounds (3 by default) and KVELKA_SOAK_SEED the seed (the time by default); scripts/soak runs many rounds.

#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "e2e/shell_tabs.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <csignal>
#include <cstdio>
#include <gmock/gmock.h>
#include <random>

using namespace std::chrono_literals;

namespace {

constexpr int kDocuments = 10;
/// Windows beyond this number are not made: each costs the walk through its tabs twice a round.
constexpr int kMostWindows = 4;
/// How long a tab switch may take to show in the title: the soak walks the tabs of every window twice a round.
constexpr auto kPatience = 1s;
/// How long a tab moved to a new window may take to come up there; a move that found no tab brings none.
constexpr auto kNewWindowPatience = 2s;

// Where things are in a main window, in its own coordinates: the menu bar, then the row of tabs, whose first tab
// starts at the left edge; the work-area button ends the row on the right.
constexpr int kTabRowY = 36;
constexpr int kFirstTabX = 30;
/// About the width of a tab of one of the soak's documents.
constexpr int kTabWidth = 85;
constexpr int kWorkAreasButtonFromRight = 50;
/// The classic panel's window, which lists the areas of this device.
constexpr auto kClassicPanelTitle = "^work with Qor$";

/// One line of the soak's progress, out at once: a long soak is watched as it runs.
template<typename... Values>
void say(const char* format, Values... values)
{
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

/// The first line of each document, which no action of the soak changes: edits go to the end.
QByteArray firstLine(const QString& name)
{
    return "document " + name.toUtf8() + "\n";
}

QString documentPath(const QString& name)
{
    return temporaryPath("soak-docs/" + name);
}

QStringList writeDocuments()
{
    QDir().mkpath(temporaryPath("soak-docs"));
    QStringList names;
    for (int index = 1; index <= kDocuments; ++index) {
        const QString name = QString("d%1.txt").arg(index, 2, 10, QChar('0'));
        QFile file(documentPath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(firstLine(name)) != firstLine(name).size())
            qFatal("Cannot write %s", qPrintable(file.fileName()));
        names.append(name);
    }
    return names;
}

int envValue(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

/// Lets the shell run, without acting on it, for a time that the rules being checked name.
void letRun(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// What must hold after a restart: the tabs seen at least a second before the kill, less those closed since. The
/// tabs of a window that was rearranged within that second may come back in either order and either window, but
/// each once.
struct Expected
{
    QList<QStringList> windows;
    QStringList loose;

    void drop(const QString& document)
    {
        for (QStringList& tabs : windows)
            tabs.removeAll(document);
        loose.removeAll(document);
    }

    /// The tabs of the window that shows `document` lose their order.
    void loosen(const QString& document)
    {
        const auto window = std::find_if(windows.begin(), windows.end(),
                                         [&](const QStringList& tabs) { return tabs.contains(document); });
        if (window == windows.end())
            return;
        loose += *window;
        windows.erase(window);
    }

    /// The tabs of the window that shows `document` may or may not come back.
    void release(const QString& document)
    {
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                                     [&](const QStringList& tabs) { return tabs.contains(document); }),
                      windows.end());
    }

    bool holds(const QString& document) const
    {
        return loose.contains(document) || std::any_of(windows.cbegin(), windows.cend(), [&](const QStringList& tabs) {
                   return tabs.contains(document);
               });
    }
};

/// The actions of a round, in the order of their numbers.
constexpr const char* kActionNames[] = {"open", "open",   "edit",         "save", "close", "cancelled-close",
                                        "lock", "window", "close-window", "drag", "move",  "switch",
                                        "open"};

/// What the late actions of a round did that the expectation must know of.
struct Late
{
    QStringList closed;
    /// Documents shown in windows whose tabs were moved, dragged or locked.
    QStringList rearranged;
    /// Documents opened, each with the document shown in the window that was active then.
    QList<QPair<QString, QString>> opened;
};

/// The drive of one seeded round.
class Round
{
public:
    Round(QorProcess& qor, unsigned seed, const QStringList& documents, bool classicPanel)
        : m_qor(qor)
        , m_random(seed)
        , m_documents(documents)
        , m_classicPanel(classicPanel)
    {
    }

    /// Acts `count` times at random. `late`: the kill may follow within a second, so moves only take tabs to new
    /// windows, whose tabs are sure to come back.
    Late act(int count, bool late)
    {
        if (late)
            m_lateFrom = m_done.size();
        Late done;
        for (int step = 0; step < count; ++step) {
            const QString window = someWindow();
            if (window.isEmpty() || !desktop::activate(window))
                continue;
            const QString shown = shellTabs::shownDocument(window);
            const int action = pick(int(std::size(kActionNames)));
            m_done.append(kActionNames[action]);
            switch (action) {
            case 0:
            case 1:
            case 12:
                done.opened.append({open(), shown});
                break;
            case 2:
                desktop::press("ctrl+End");
                desktop::type("edit\n");
                break;
            case 3:
                desktop::press("ctrl+s");
                break;
            case 4:
                if (const QString document = close(window, /*cancel=*/false); !document.isEmpty())
                    done.closed.append(document);
                break;
            case 5:
                close(window, /*cancel=*/true);
                break;
            case 6:
                // Window > Lock Tab: the tab joins the locked ones at the front, or leaves them, and so may take
                // another place among its window's tabs.
                desktop::press("alt+w");
                desktop::press("l");
                done.rearranged.append(shown);
                break;
            case 7:
                newWindow();
                break;
            case 8:
                closeEmptyWindow(window);
                break;
            case 9:
                if (dragTab(window))
                    done.rearranged.append(shown);
                break;
            case 10:
                if (moveTab(window, late))
                    done.rearranged.append(shown);
                break;
            case 11:
                switchArea(window);
                break;
            }
        }
        return done;
    }

    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    /// The actions taken so far, by name, for the soak's progress; those that the kill may follow within a second
    /// come after a bar.
    QString done() const
    {
        return QStringList{m_done.mid(0, m_lateFrom).join(' '), m_done.mid(m_lateFrom).join(' ')}.join(" | ");
    }

private:
    QString someWindow()
    {
        const QStringList windows = desktop::windows(" — ", m_qor.pid());
        return windows.isEmpty() ? QString() : windows.at(pick(int(windows.size())));
    }

    /// Opens a document as a second start of the shell does, and gives its name.
    QString open()
    {
        QString name = m_documents.at(pick(int(m_documents.size())));
        QorProcess handOver({documentPath(name)});
        if (handOver.waitForExit())
            desktop::waitForWindow("^" + QRegularExpression::escape(name), m_qor.pid());
        return name;
    }

    /// Closes the shown tab: a question about unsaved changes is answered with Save, or cancelled. The closed
    /// document, or empty when none was closed.
    QString close(const QString& window, bool cancel)
    {
        const QString document = shellTabs::shownDocument(window);
        const bool dirty = desktop::title(window).contains("* — ");
        // Closing the start page closes its window, and the last window quits the shell.
        if (!document.endsWith(".txt") || (cancel && !dirty))
            return {};
        desktop::press("ctrl+w");
        if (dirty) {
            const QString question = desktop::waitForWindow("^Save Changes$", m_qor.pid());
            if (question.isEmpty() || !desktop::activate(question))
                return {};
            desktop::press(cancel ? "Escape" : "Return");
            if (!desktop::waitForNoWindow("^Save Changes$", m_qor.pid()))
                return {};
        }
        if (cancel)
            return {};
        // A locked tab does not close.
        const bool gone = waitUntil([&] { return shellTabs::shownDocument(window) != document; }, 2s);
        return gone ? document : QString();
    }

    /// Closes a window that holds no document, unless it is the last one: closing that would quit the shell.
    void closeEmptyWindow(const QString& window)
    {
        const QStringList windows = desktop::windows(" — ", m_qor.pid());
        if (windows.size() < 2 || !shellTabs::shownDocument(window).startsWith("Start"))
            return;
        const QStringList tabs = shellTabs::tabsOf(window, kDocuments, kPatience);
        if (std::any_of(tabs.cbegin(), tabs.cend(), [](const QString& tab) { return tab.endsWith(".txt"); }))
            return;
        desktop::press("ctrl+shift+w");
        if (!waitUntil([&] { return !desktop::windows(" — ", m_qor.pid()).contains(window); }))
            ADD_FAILURE() << "an empty window did not close";
    }

    /// Drags the first tab of the window some tabs to the right; false when the window shows no document.
    bool dragTab(const QString& window)
    {
        if (!shellTabs::shownDocument(window).endsWith(".txt"))
            return false;
        const int toX = kFirstTabX + (1 + pick(3)) * kTabWidth;
        if (!desktop::drag(window, kFirstTabX, toX, kTabRowY))
            ADD_FAILURE() << "a tab could not be dragged";
        return true;
    }

    /// Moves the first tab of a window that shows a document through its menu, to a new window or to another area:
    /// the area's entry is the last of the menu, and in it "New Window" comes first and the areas follow.
    bool moveTab(const QString& window, bool late)
    {
        if (!shellTabs::shownDocument(window).endsWith(".txt"))
            return false;
        // The keys below must reach the menu, not the document: they would edit it.
        const qsizetype before = windowsWithoutPanel();
        if (!desktop::clickAt(window, kFirstTabX, kTabRowY, 3)
            || !waitUntil([&] { return windowsWithoutPanel() > before; }, 2s))
            return false;
        desktop::press("Up");
        desktop::press("Right");
        const bool room = windowCount() < kMostWindows;
        const int downs = late ? 0 : (room ? pick(3) : 1 + pick(2));
        const QStringList shown = desktop::windows(" — ", m_qor.pid());
        for (int other = downs; other > 0; --other)
            desktop::press("Down");
        desktop::press("Return");
        if (downs == 0)
            awaitNewWindow(shown);
        return true;
    }

    /// The new window of a tab moved there comes up a moment later and takes the keyboard: the next action must not
    /// start before, or the keys that it meant for another window would reach this one.
    void awaitNewWindow(const QStringList& shownBefore)
    {
        QString added;
        const bool came = waitUntil(
            [&] {
                const QStringList now = desktop::windows(" — ", m_qor.pid());
                const auto found = std::find_if(now.cbegin(), now.cend(),
                                                [&](const QString& window) { return !shownBefore.contains(window); });
                added = found == now.cend() ? QString() : *found;
                return !added.isEmpty();
            },
            kNewWindowPatience);
        if (came && !desktop::activate(added))
            ADD_FAILURE() << "the new window of a moved tab did not take the keyboard";
    }

    /// Switches to another area as the shell offers it: the classic panel makes a new area and switches the window
    /// to it; otherwise the Window menu shows the default area, in its window or in a new one.
    void switchArea(const QString& window)
    {
        if (windowCount() >= kMostWindows)
            return;
        if (!m_classicPanel) {
            desktop::press("alt+w");
            desktop::press("d");
            return;
        }
        // A panel still open from an earlier switch, whose key did not make an area, is used as it is: a click on
        // the button would close it.
        QStringList panels = desktop::windows(kClassicPanelTitle, m_qor.pid());
        const int width = desktop::width(window);
        if (panels.isEmpty()
            && (width == 0 || !desktop::clickAt(window, width - kWorkAreasButtonFromRight, kTabRowY, 1)))
            return;
        // A loaded machine may take seconds to start the panel's page: its window comes when it comes.
        if (!waitUntil([&] { return !(panels = desktop::windows(kClassicPanelTitle, m_qor.pid())).isEmpty(); })
            || !desktop::activate(panels.constFirst())) {
            ADD_FAILURE() << "the classic panel did not open";
            return;
        }
        // The panel's window comes before its page listens for keys; a key pressed in between is lost.
        if (!waitUntil([&] { return classicPanelPageReady(); })) {
            ADD_FAILURE() << "the classic panel's page did not get ready";
            return;
        }
        desktop::press("ctrl+n");
    }

    /// The shell's windows that are shown, the classic panel left out: it closes when a tab's menu opens.
    qsizetype windowsWithoutPanel() const
    {
        const QStringList all = desktop::windows({}, m_qor.pid());
        const QStringList panels = desktop::windows(kClassicPanelTitle, m_qor.pid());
        return std::count_if(all.cbegin(), all.cend(), [&](const QString& w) { return !panels.contains(w); });
    }

    /// Whether this shell's classic panel has loaded its page, which it keeps while the shell runs.
    bool classicPanelPageReady() const
    {
        QFile log(QorProcess::defaultHome() + "/logs/qor.log");
        if (!log.open(QIODevice::ReadOnly))
            return false;
        const QByteArray process = "[" + QByteArray::number(m_qor.pid()) + ":";
        for (QByteArray line = log.readLine(); !line.isEmpty(); line = log.readLine()) {
            if (line.contains(process) && line.contains("KVelkaCrossTerminalJsApi::pageReady"))
                return true;
        }
        return false;
    }

    int windowCount() const { return int(desktop::windows(" — ", m_qor.pid()).size()); }

    void newWindow()
    {
        const int before = windowCount();
        if (before >= kMostWindows)
            return;
        desktop::press("ctrl+shift+n");
        if (!waitUntil([&] { return desktop::windows(" — ", m_qor.pid()).size() > before; }))
            ADD_FAILURE() << "no new window came";
    }

    QorProcess& m_qor;
    std::mt19937 m_random;
    const QStringList m_documents;
    const bool m_classicPanel;
    QStringList m_done;
    int m_lateFrom = 0;
};

/// Waits until the shell has put up the windows of its restore, one after the other: until their number holds still
/// for a while.
void waitForWindowsToSettle(const QorProcess& qor)
{
    qsizetype shown = -1;
    QElapsedTimer still;
    still.start();
    const bool settled = waitUntil([&] {
        const qsizetype now = desktop::windows(" — ", qor.pid()).size();
        if (now != shown) {
            shown = now;
            still.restart();
        }
        return still.elapsed() > 1000;
    });
    if (!settled)
        ADD_FAILURE() << "the windows of the shell never settled";
}

/// Every record file of the store parses as a record.
QStringList unreadableRecords()
{
    QStringList unreadable;
    QDirIterator records(QorProcess::defaultHome() + "/sync", {"*.cfg"}, QDir::Files, QDirIterator::Subdirectories);
    while (records.hasNext()) {
        QFile record(records.next());
        QJsonParseError error;
        if (!record.open(QIODevice::ReadOnly) || !QJsonDocument::fromJson(record.readAll(), &error).isObject())
            unreadable.append(record.fileName() + ": " + error.errorString());
    }
    return unreadable;
}

QByteArray storedRecords()
{
    QByteArray all;
    QDirIterator records(QorProcess::defaultHome() + "/sync", {"*.cfg"}, QDir::Files, QDirIterator::Subdirectories);
    while (records.hasNext()) {
        QFile record(records.next());
        if (record.open(QIODevice::ReadOnly))
            all += record.fileName().toUtf8() + ":\n" + record.readAll() + "\n";
    }
    return all;
}

/// Keeps the shell's home, logs and records, beside the test program for a look afterwards.
void keepHomeOfFailure()
{
    const QString kept = QDir(QCoreApplication::applicationDirPath()).filePath("../soak-failure");
    QDir(kept).removeRecursively();
    if (QProcess::execute("cp", {"-a", QorProcess::defaultHome(), kept}) == 0)
        say("the home of the failed round is kept in %s", qPrintable(QDir::cleanPath(kept)));
}

/// Documents whose file lost its first line or is no text any more.
QStringList damagedDocuments(const QStringList& documents)
{
    QStringList damaged;
    for (const QString& name : documents) {
        QFile file(documentPath(name));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), int(bytes.size()), &state);
        if (!bytes.startsWith(firstLine(name)) || state.invalidChars > 0)
            damaged.append(name);
    }
    return damaged;
}

/// The tabs of `expected` must each be shown once in `shown`, in the order that they were seen.
void expectRestored(const Expected& expected, const QList<QStringList>& shown)
{
    QStringList all;
    for (const QStringList& tabs : shown)
        all += tabs;
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size()) << "a tab came back twice";

    for (const QString& tab : expected.loose) {
        if (!all.contains(tab))
            ADD_FAILURE() << "the tab " << tab.toStdString() << " did not come back";
    }
    for (QStringList tabs : expected.windows) {
        if (tabs.isEmpty())
            continue;
        const auto window = std::find_if(shown.cbegin(), shown.cend(),
                                         [&](const QStringList& seen) { return seen.contains(tabs.first()); });
        if (window == shown.cend()) {
            ADD_FAILURE() << "the tab " << tabs.first().toStdString() << " did not come back";
            continue;
        }
        QStringList order = *window;
        order.erase(std::remove_if(order.begin(), order.end(), [&](const QString& tab) { return !tabs.contains(tab); }),
                    order.end());
        std::rotate(order.begin(), std::min_element(order.begin(), order.end()), order.end());
        std::rotate(tabs.begin(), std::min_element(tabs.begin(), tabs.end()), tabs.end());
        EXPECT_EQ(order, tabs) << "the tabs of a window came back in another order";
    }
}

QString describe(const QList<QStringList>& windows)
{
    QStringList parts;
    for (const QStringList& tabs : windows)
        parts.append("[" + tabs.join(' ') + "]");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(' ');
}

struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

class Soak : private WithDesktop, public WithApplication<QGuiApplication>
{
};

TEST_F(Soak, ShellKilledAtRandomMomentsLosesNothing)
{
    const int rounds = envValue("KVELKA_SOAK_ROUNDS", 3);
    const unsigned seed = unsigned(envValue("KVELKA_SOAK_SEED", int(QDateTime::currentSecsSinceEpoch() & 0x7fffffff)));
    const QStringList documents = writeDocuments();
    Expected expected;

    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "KVELKA_SOAK_SEED=" << seed << ", round " << round);
        const bool classicPanel = round % 2 == 1;
        QorProcess qor(classicPanel ? QStringList{"--panel", "classic"} : QStringList{});
        ASSERT_FALSE(desktop::waitForWindow(" — ", qor.pid()).isEmpty()) << qor.describe();
        waitForWindowsToSettle(qor);
        const QList<QStringList> restored = shellTabs::tabsOfEachWindow(qor, kDocuments, kPatience);
        say("round %d: back %s", round, qPrintable(describe(restored)));
        expectRestored(expected, restored);
        if (HasFailure()) {
            for (const QString& window : desktop::windows(".", qor.pid()))
                say("window %s: %s", qPrintable(window), qPrintable(desktop::title(window)));
            say("records:\n%s\n%s", storedRecords().constData(), qor.describe().c_str());
            keepHomeOfFailure();
        }

        Round drive(qor, seed + unsigned(round), documents, classicPanel);
        drive.act(2 + drive.pick(7), /*late=*/false);
        letRun(1100ms);
        expected = {shellTabs::tabsOfEachWindow(qor, kDocuments, kPatience), {}};
        const Late late = drive.act(drive.pick(4), /*late=*/true);
        for (const QString& closed : late.closed)
            expected.drop(closed);
        for (const QString& shown : late.rearranged)
            expected.loosen(shown);
        // A document that an area shown nowhere holds opens with its area, which takes the active window from the
        // area shown there: whether a restart brings back that area or the other depends on which was written.
        for (const auto& [document, shown] : late.opened) {
            if (!expected.holds(document) && storedRecords().contains(document.toUtf8()))
                expected.release(shown);
        }
        say("round %d: did %s; expect %s, and anywhere %s", round, qPrintable(drive.done()),
            qPrintable(describe(expected.windows)), qPrintable(expected.loose.join(' ')));
        letRun(std::chrono::milliseconds(drive.pick(700)));
        qor.sendSignal(SIGKILL);
        ASSERT_TRUE(qor.waitForExit());

        EXPECT_THAT(unreadableRecords(), testing::IsEmpty());
        EXPECT_THAT(damagedDocuments(documents), testing::IsEmpty());
    }
}

} // namespace
