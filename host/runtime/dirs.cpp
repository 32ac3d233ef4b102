#include "runtime/dirs.h"

#include "runtime/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <dlfcn.h>

namespace {

constexpr auto kHomeFolder = "/kvelka";
constexpr auto kResourcesFolder = "resources";
// Written in place of the user's home folder. A stored path that starts with it literally gets it doubled.
constexpr QChar kHomeMark = u'~';

QMutex homeMutex;
QString home;

/// The user's home folder as `QDir::homePath()` gives it, worked out again only when the environment names another:
/// a write turns the path of every document.
QString userHome()
{
    thread_local bool known = false;
    thread_local QByteArray named;
    thread_local QString cleaned;
    const char* current = std::getenv("HOME");
    if (!known || named.isNull() != !current || (current && named != current)) {
        known = true;
        named = current ? QByteArray(current) : QByteArray();
        cleaned = QDir::homePath();
    }
    return cleaned;
}

QString joined(const QString& folder, const QString& name)
{
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

QString folderOfModule(const void* address)
{
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return program.absolutePath();
    const QFileInfo module(QFile::decodeName(info.dli_fname));
    // The program itself is named as it was started, relative to a folder that it may have left since.
    if (module.isRelative() && module.fileName() == program.fileName())
        return program.absolutePath();
    return module.absolutePath();
}

bool isBelow(const QString& path, const QString& folder)
{
    return path.startsWith(folder) && (path.size() == folder.size() || path.at(folder.size()) == u'/');
}

} // namespace

namespace plx::dirs {

void setDedivoHome(const QString& path)
{
    {
        const QMutexLocker locker(&homeMutex);
        home = QDir::cleanPath(QDir(path).absolutePath());
    }
    mapSettingsToHome();
}

QString dedivoHome()
{
    const QMutexLocker locker(&homeMutex);
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + kHomeFolder;
    return home;
}

QString frameworks(const QString& name)
{
    return joined(folderOfModule(reinterpret_cast<const void*>(&frameworks)), name);
}

QString resources(const QString& name, const void* moduleAddress)
{
    const void* address = moduleAddress ? moduleAddress : reinterpret_cast<const void*>(&resources);
    return joined(QDir(folderOfModule(address)).filePath(kResourcesFolder), name);
}

QString install()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : frameworks();
}

} // namespace plx::dirs

namespace plx::path {

QString toNSHomePath(const QString& path)
{
    const QString home = userHome();
    if (isBelow(path, home))
        return kHomeMark + path.mid(home.size());
    if (path.startsWith(kHomeMark))
        return kHomeMark + path;
    return path;
}

QString fromNSHomePath(const QString& path)
{
    if (!path.startsWith(kHomeMark))
        return path;
    QString rest = path.mid(1);
    if (rest.startsWith(kHomeMark))
        return rest;
    if (rest.isEmpty() || rest.startsWith(u'/'))
        return userHome() + rest;
    return path;
}

} // namespace plx::path
