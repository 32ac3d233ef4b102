#include "cloud/wire/cloud_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto kFolderName = "qor-cloud";
constexpr auto kSocketName = "qor-cloud.socket";
constexpr mode_t kOwnerOnly = S_IRWXU;

// A standard mutex, which thread checkers understand.
std::mutex& currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& currentPath()
{
    static QString path;
    return path;
}

} // namespace

QString KCloudFolder::defaultPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QLatin1String(kFolderName));
    return QStringLiteral("%1/%2-%3").arg(QDir::tempPath(), QLatin1String(kFolderName)).arg(::getuid());
}

QString KCloudFolder::current()
{
    const std::lock_guard lock(currentMutex());
    return currentPath().isEmpty() ? defaultPath() : currentPath();
}

void KCloudFolder::setCurrent(const QString& path)
{
    const std::lock_guard lock(currentMutex());
    currentPath() = QDir::cleanPath(QDir(path).absolutePath());
}

QString KCloudFolder::socketPath(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(kSocketName));
}

bool KCloudFolder::prepare(const QString& folder, QString* error)
{
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("Cannot make %1.").arg(parent);
        return false;
    }
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), kOwnerOnly) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Cannot make %1: %2.").arg(folder, QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    // lstat: a link could lead anywhere, also into a folder that others control.
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        *error = QStringLiteral("%1 is not a folder.").arg(folder);
        return false;
    }
    if (status.st_uid != ::getuid()) {
        *error = QStringLiteral("%1 belongs to another user.").arg(folder);
        return false;
    }
    if ((status.st_mode & 0777) != kOwnerOnly && ::chmod(path.constData(), kOwnerOnly) != 0) {
        *error = QStringLiteral("Cannot keep others out of %1.").arg(folder);
        return false;
    }
    return true;
}
