#include "support/temporary_home.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QTemporaryDir& home()
{
    // Short, because the path of a local socket holds about a hundred bytes.
    static const QTemporaryDir folder(QDir::tempPath() + "/kv-XXXXXX");
    return folder;
}

void redirect(const char* variable, const QString& folder)
{
    const QString path = temporaryPath(folder);
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

void enterTemporaryHome()
{
    if (!home().isValid())
        qFatal("No temporary home: %s", qPrintable(home().errorString()));

    redirect("HOME", {});
    redirect("XDG_CACHE_HOME", "cache");
    redirect("XDG_CONFIG_DIRS", "etc");
    redirect("XDG_CONFIG_HOME", "config");
    redirect("XDG_DATA_HOME", "data");
    redirect("XDG_RUNTIME_DIR", "run");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
}

QString temporaryPath(const QString& relativePath)
{
    return relativePath.isEmpty() ? home().path() : home().filePath(relativePath);
}
