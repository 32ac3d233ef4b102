/*
 * Forks an X server and then a window manager, each reporting that it is ready through a file in
 * the temporary home, which the parent polls. The server has to come first: its display number
 * goes into DISPLAY, and the window manager inherits that variable.
 */
#include "support/display.h"

#include "support/temporary_home.h"
#include "support/wait.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

/// Starts a program that ends with this process, even with a crashing one. QProcess would want an application.
void startChild(std::vector<const char*> arguments, const QString& outputPath)
{
    arguments.push_back(nullptr);
    const QByteArray output = QFile::encodeName(outputPath);
    if (fork() != 0)
        return;

    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(open(output.constData(), O_WRONLY | O_CREAT, S_IRUSR | S_IWUSR), STDOUT_FILENO);
    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
    execvp(arguments.front(), const_cast<char**>(arguments.data()));
    // Skips the exit handlers and static destructors copied from the parent, among them the one
    // that removes the temporary home.
    _exit(EXIT_FAILURE);
}

QByteArray startServer()
{
    QFile number(temporaryPath("display-number"));
    startChild({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"},
               number.fileName());

    QByteArray line;
    const bool started = waitUntil([&] {
        // The child creates the file, so opening is tried anew on each poll, and each read adds
        // what has arrived since. The newline proves the number complete: "1" could still become
        // "12", and "12\n" gives ":12".
        if (number.isOpen() || number.open(QIODevice::ReadOnly))
            line += number.readAll();
        return line.endsWith('\n');
    });
    if (!started)
        qFatal("Xvfb did not start");
    return ':' + line.trimmed();
}

void startWindowManager()
{
    const QString marker = temporaryPath("window-manager-ready");
    const QByteArray command = "touch '" + QFile::encodeName(marker) + '\'';
    startChild({"openbox", "--sm-disable", "--startup", command.constData()}, "/dev/null");
    if (!waitUntil([&] { return QFile::exists(marker); }))
        qFatal("openbox did not start");
}

} // namespace

void useRealDisplay()
{
    if (qEnvironmentVariableIsSet("DISPLAY"))
        return;
    qputenv("DISPLAY", startServer());
    qputenv("QT_QPA_PLATFORM", "xcb");
    startWindowManager();
}
