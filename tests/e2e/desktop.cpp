/*
 * Drives the windows of other processes by running one `xdotool` command per action and reading
 * its output or exit code. Window ids travel as the text that xdotool prints: `windows` and
 * `waitForWindow` find them, and the other calls hand them back unchanged. `type` and `press` name
 * no window, so their keys go to whichever one has the focus, and a caller runs `activate` first.
 */
#include "e2e/desktop.h"

#include "support/display.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

namespace desktop {
namespace {

constexpr int kCommandWaitMs = 30000;
// Slow enough for the shell to see each key on a busy machine.
constexpr auto kTypingDelayMs = "20";
// A tab follows a drag only through the moves in between: one jump from start to end moves nothing.
constexpr int kDragStep = 10;
constexpr auto kDragPause = "0.03";

QString xdotool(const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments, QIODevice::ReadOnly);
    const bool finished = process.waitForFinished(kCommandWaitMs);
    // The exit code means something only after a normal exit, hence the order of the checks. A
    // command that overruns the limit counts as failed and is killed when `process` is destroyed.
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

void start()
{
    useRealDisplay();
}

QStringList windows(const QString& titlePattern, qint64 pid)
{
    // `--all` demands that both the pid and the title match; by default xdotool accepts a window
    // that meets either condition.
    const QString found =
        xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", titlePattern});
    // No match gives empty output. Without SkipEmptyParts that would split into one empty string,
    // which the waits would take for a window.
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString waitForWindow(const QString& titlePattern, qint64 pid)
{
    QStringList found;
    const bool shown = waitUntil([&] {
        found = windows(titlePattern, pid);
        return !found.isEmpty();
    });
    return shown ? found.front() : QString();
}

bool waitForNoWindow(const QString& titlePattern, qint64 pid)
{
    return waitUntil([&] { return windows(titlePattern, pid).isEmpty(); });
}

QString title(const QString& window)
{
    return xdotool({"getwindowname", window});
}

bool activate(const QString& window)
{
    bool ok = false;
    xdotool({"windowactivate", "--sync", window}, &ok);
    // Both ids are decimal text from xdotool, so comparing the strings is enough.
    return ok && waitUntil([&] { return xdotool({"getactivewindow"}) == window; });
}

void type(const QString& text)
{
    // The `--` ends the options, so a text that begins with a hyphen is typed and not parsed.
    xdotool({"type", "--delay", kTypingDelayMs, "--", text});
}

void press(const QString& keys)
{
    xdotool({"key", "--clearmodifiers", keys});
}

bool click(const QString& window, int button)
{
    bool ok = false;
    xdotool({"mousemove", "--window", window, "20", "20", "click", QString::number(button)}, &ok);
    return ok;
}

bool clickAt(const QString& window, int x, int y, int button)
{
    bool ok = false;
    xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", QString::number(button)},
            &ok);
    return ok;
}

bool drag(const QString& window, int fromX, int toX, int y)
{
    bool ok = false;
    xdotool({"mousemove", "--window", window, QString::number(fromX), QString::number(y), "mousedown", "1"}, &ok);
    const int step = toX >= fromX ? kDragStep : -kDragStep;
    // From 100 to 125 the button goes down at 100, the loop moves to 110 and 120, and the release
    // below moves to 125. From 125 to 100 it passes 115 and 105. The first failed move ends the
    // loop.
    for (int x = fromX + step; ok && (step > 0 ? x < toX : x > toX); x += step)
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "sleep", kDragPause}, &ok);
    bool released = false;
    // The release runs even after a failed move, or the button would stay down for whatever the
    // test does next. It has its own flag so that its success cannot hide the earlier failure.
    xdotool({"mousemove", "--window", window, QString::number(toX), QString::number(y), "mouseup", "1"}, &released);
    return ok && released;
}

int width(const QString& window)
{
    // "WIDTH=<n>" among the lines of the geometry.
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WIDTH=")))
            return line.mid(int(qstrlen("WIDTH="))).toInt();
    }
    return 0;
}

QString saveScreenshot(const QString& name)
{
    // The folder is found from the test executable, so the working directory does not matter.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../e2e"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(path) ? path : QString();
}

} // namespace desktop
