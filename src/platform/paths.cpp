#include "platform/paths.h"

#include "platform/mount_table.h"

#include <QDir>

namespace {

bool isDriveLetterPath(const QString& path)
{
    return path.size() >= 2 && path.at(1) == ':' && path.at(0) < QChar(0x80) && path.at(0).isLetter();
}

bool isUncPath(const QString& path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

// A path that another system wrote, where case and the kind of slash do not matter.
bool isForeignPath(const QString& path)
{
    return isDriveLetterPath(path) || isUncPath(path);
}

QString foldedForeignPath(const QString& path)
{
    return QString(path).replace('\\', '/').toCaseFolded();
}

} // namespace

bool isSamePath(const QString& first, const QString& second)
{
    if (first == second)
        return true;
    if (!isForeignPath(first) || !isForeignPath(second))
        return false;
    return foldedForeignPath(first) == foldedForeignPath(second);
}

QString pathIdentity(const QString& path)
{
    // The marks keep a folded foreign path apart from a local path that happens to read the same.
    return isForeignPath(path) ? QLatin1Char('f') + foldedForeignPath(path) : QLatin1Char('l') + path;
}

bool isRemotePath(const QString& path)
{
    if (path.size() < 2)
        return false;
    if (isUncPath(path) || path.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        return true;
    // No drive letter names a drive here, so such a path cannot be reached.
    if (isDriveLetterPath(path))
        return true;
    if (!QDir::isAbsolutePath(path))
        return false;
    return MountTable::instance().isRemoteOrOptical(QDir::cleanPath(path));
}
