#include "platform/runtime_folder.h"

#include "runtime/dirs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

/// A folder that only this user may enter; false when it cannot be made or belongs to someone else.
bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

QString userRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/kvelka");
    return QDir::tempPath() + QStringLiteral("/kvelka-%1").arg(::getuid());
}

} // namespace

QString deviceRuntimeFolder()
{
    // One device is one home: its hash keeps the folder name short and free of separators.
    const QByteArray home = QDir::cleanPath(plx::dirs::dedivoHome()).toUtf8();
    const QString device =
        QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(16));
    const QString user = userRuntimeFolder();
    QString folder = user + QLatin1Char('/') + device;
    if (!makePrivateFolder(user) || !makePrivateFolder(folder))
        return {};
    return folder;
}
