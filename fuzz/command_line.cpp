// The shell's command line, one argument per NUL-separated part of the input. Nothing may crash, a command line is
// either options or a text with an exit code, and every path in the options is absolute.

#include "checks.h"
#include "qt_application.h"

#include "shell/command_line.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzApplication();
    QStringList arguments{"qor"};
    for (const QByteArray& part : QByteArray(reinterpret_cast<const char*>(data), int(size)).split('\0'))
        arguments.append(QString::fromLocal8Bit(part));

    const KQorCommandLine line = KQorCommandLine::parse(arguments, "/work/dir", "/home/someone/.qor");
    if (!line.options) {
        check(line.exitCode != 0 || !line.text.isEmpty());
        return 0;
    }
    check(QDir::isAbsolutePath(line.options->home));
    check(line.options->cloudFolder.isEmpty() || QDir::isAbsolutePath(line.options->cloudFolder));
    for (const QString& file : line.options->files)
        check(QDir::isAbsolutePath(file));
    return 0;
}
