#include "support/temporary_home.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr auto kNoBus = "run/bus"; // where a session bus would listen; nothing does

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
    // The session of this home has no message bus, and says so: without an address, the first window shown on a
    // display has libdbus start a bus by forking this process while its other threads run, and the child may wait
    // forever on a lock that one of them held, with the window waiting for the child.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(temporaryPath(kNoBus)));
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
}

QString temporaryPath(const QString& relativePath)
{
    return relativePath.isEmpty() ? home().path() : home().filePath(relativePath);
}
