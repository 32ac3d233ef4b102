// The shell, driven as a person would drive it with seeded random actions and killed at a random moment, again and
// again. After each restart every record still parses, every tab that had been open for a second is back exactly
// once and in its order, and no document file is damaged. KVELKA_SOAK_ROUNDS sets the number of rounds (3 by
// default) and KVELKA_SOAK_SEED the seed (the time by default); scripts/soak runs many rounds.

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
/// How long a tab switch may take to show in the title: the soak walks the tabs of every window twice a round.
constexpr auto kPatience = 1s;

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

/// What must hold after a restart: the tabs seen at least a second before the kill, less those closed since.
struct Expected
{
    QList<QStringList> windows;

    void drop(const QString& document)
    {
        for (QStringList& tabs : windows)
            tabs.removeAll(document);
    }
};

/// The drive of one seeded round.
class Round
{
public:
    Round(QorProcess& qor, unsigned seed, const QStringList& documents)
        : m_qor(qor)
        , m_random(seed)
        , m_documents(documents)
    {
    }

    /// Acts `count` times at random; returns the documents whose tabs it closed.
    QStringList act(int count)
    {
        QStringList closed;
        for (int step = 0; step < count; ++step) {
            const QString window = someWindow();
            if (window.isEmpty() || !desktop::activate(window))
                continue;
            switch (pick(9)) {
            case 0:
            case 1:
                open();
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
                    closed.append(document);
                break;
            case 5:
                close(window, /*cancel=*/true);
                break;
            case 6:
                // Window > Lock Tab: the tab joins the locked ones at the front, or leaves them.
                desktop::press("alt+w");
                desktop::press("l");
                break;
            case 7:
                newWindow();
                break;
            case 8:
                closeEmptyWindow(window);
                break;
            }
        }
        return closed;
    }

    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

private:
    QString someWindow()
    {
        const QStringList windows = desktop::windows(" — ", m_qor.pid());
        return windows.isEmpty() ? QString() : windows.at(pick(int(windows.size())));
    }

    void open()
    {
        const QString name = m_documents.at(pick(int(m_documents.size())));
        QorProcess handOver({documentPath(name)});
        if (handOver.waitForExit())
            desktop::waitForWindow("^" + QRegularExpression::escape(name), m_qor.pid());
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

    void newWindow()
    {
        const int before = int(desktop::windows(" — ", m_qor.pid()).size());
        desktop::press("ctrl+shift+n");
        if (!waitUntil([&] { return desktop::windows(" — ", m_qor.pid()).size() > before; }))
            ADD_FAILURE() << "no new window came";
    }

    QorProcess& m_qor;
    std::mt19937 m_random;
    const QStringList m_documents;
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
        QorProcess qor({});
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

        Round drive(qor, seed + unsigned(round), documents);
        drive.act(2 + drive.pick(7));
        letRun(1100ms);
        expected.windows = shellTabs::tabsOfEachWindow(qor, kDocuments, kPatience);
        for (const QString& closed : drive.act(drive.pick(4)))
            expected.drop(closed);
        say("round %d: expect %s", round, qPrintable(describe(expected.windows)));
        letRun(std::chrono::milliseconds(drive.pick(700)));
        qor.sendSignal(SIGKILL);
        ASSERT_TRUE(qor.waitForExit());

        EXPECT_THAT(unreadableRecords(), testing::IsEmpty());
        EXPECT_THAT(damagedDocuments(documents), testing::IsEmpty());
    }
}

} // namespace
