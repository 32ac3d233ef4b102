#include "crossterminaljsapipanel/install_paths.h"

#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace {

// The suite's registry values, as paths below "Software".
constexpr auto kCommonKey = "Corvane\\Dedivo\\1.0\\Common";
constexpr auto kUninstallKey = "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane Dedivo";
constexpr auto kPdfCommonKey = "Corvane\\PDF\\Common";
constexpr auto kInstallRoot = "InstallRoot";
constexpr auto kLocationRoot = "LocationRoot";
constexpr auto kHostProcName = "hostprocname";

/// The suite's library that marks a folder as an install folder.
constexpr auto kSuiteLibrary = "libvnolite.so";
constexpr auto kProgramsFolder = "programs";
/// A launcher of this name keeps each version's programs in a folder named for its version.
constexpr auto kVersionedLauncher = "vnolaunch";
constexpr auto kDefaultLauncher = "qor";
constexpr auto kConfigCenterLibrary = "libvalmerhold64.so";
constexpr auto kVersionFileSuffix = ".version";

using BoolValueFunction = bool (*)(const char* group, const char* key, bool* ok);
/// Copies the UTF-8 value, with a terminating zero, into `buffer` of `size` bytes and answers its length; a
/// negative answer or one of `size` and more means that it does not fit.
using ValueFunction = int (*)(const char* group, const char* key, char* buffer, int size, bool* ok);

enum class Hive { User, Machine };

/// A registry path below "Software" names the organisation, the application and the groups of the value.
QString readRegistryText(Hive hive, const QString& subkey, const QString& name)
{
    const QStringList parts = subkey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    const QString key = (parts.mid(2) << name).join(QLatin1Char('/'));
    const QVariant value = hive == Hive::User ? readUserRegistryValue(parts.at(0), parts.at(1), key)
                                              : readSystemRegistryValue(parts.at(0), parts.at(1), key);
    // Only text values count, as in the registry.
    return value.type() == QVariant::String ? value.toString() : QString();
}

QString readRegString(const QString& subkey, const QString& name, Hive first, Hive second)
{
    const QString text = readRegistryText(first, subkey, name);
    return text.isEmpty() ? readRegistryText(second, subkey, name) : text;
}

/// A relative folder would be taken from wherever the process happens to stand.
bool existsAsFolder(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

/// The configuration centre's library, loaded once from the install folder; never from an empty or relative one.
QLibrary* configCenterLibrary()
{
    static QLibrary* const library = [] {
        const QString folder = KVelkaInstallPaths::installDir(true);
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            return static_cast<QLibrary*>(nullptr);
        auto* loaded = new QLibrary(QDir(folder).filePath(QLatin1String(kConfigCenterLibrary)));
        loaded->load();
        return loaded;
    }();
    return library;
}

QFunctionPointer loadConfigCenter(const char* exportName)
{
    QLibrary* library = configCenterLibrary();
    return library && library->isLoaded() ? library->resolve(exportName) : nullptr;
}

bool isSwitchOn(const char* group)
{
    bool ok = false;
    const bool on = KVelkaInstallPaths::configCenterBoolValue(QLatin1String(group), QStringLiteral("support"), &ok);
    return ok && on;
}

} // namespace

namespace KVelkaInstallPaths {

QString launcherPath()
{
    const QString name = launcherName();
    const QString dir = installDir(true);
    if (name.isEmpty() || dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + name;
}

QString launcherName()
{
    const auto orDefault = [](const QString& name) {
        return name.isEmpty() ? QString::fromLatin1(kDefaultLauncher) : name;
    };
    if (isSwitchOn("LanchNameFormHKLM"))
        return orDefault(readRegStringMachineFirst(
            QLatin1String(isSwitchOn("PDFCommonSetting") ? kPdfCommonKey : kCommonKey), QLatin1String(kHostProcName)));
    if (isSwitchOn("PDFCommonSetting"))
        return orDefault(readRegStringUserFirst(QLatin1String(kPdfCommonKey), QLatin1String(kHostProcName), true));
    QString name = readRegStringUserFirst(QLatin1String(kCommonKey), QLatin1String(kHostProcName), true);
    if (!name.isEmpty())
        return name;
    bool ok = false;
    const QString configured = configCenterValue(QStringLiteral("LauncherName"), QStringLiteral("value"), &ok);
    return ok ? orDefault(configured) : QString::fromLatin1(kDefaultLauncher);
}

QString installDir(bool useShellUser)
{
    QString dir = hostExeDirectory();
    if (!dir.isEmpty() && QFileInfo::exists(QDir(dir).filePath(QLatin1String(kSuiteLibrary))))
        return dir;
    QString candidate = readRegStringUserFirst(QLatin1String(kCommonKey), QLatin1String(kInstallRoot), useShellUser);
    if (!existsAsFolder(candidate))
        candidate = readRegStringUserFirst(QLatin1String(kUninstallKey), QLatin1String(kLocationRoot), useShellUser);
    if (existsAsFolder(candidate))
        return QDir::cleanPath(candidate) + QLatin1Char('/') + QLatin1String(kProgramsFolder);
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return {};
    const QFileInfo info(program);
    if (info.fileName() == QLatin1String(kVersionedLauncher)) {
        QString versioned = info.absolutePath() + QLatin1Char('/') + fileVersion(program) + QLatin1Char('/')
                            + QLatin1String(kProgramsFolder);
        if (existsAsFolder(versioned))
            return versioned;
    }
    return {};
}

QString fileVersion(const QString& path)
{
    QFile file(path + QLatin1String(kVersionFileSuffix));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression version(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const QRegularExpressionMatch match = version.match(QString::fromUtf8(file.readLine(260)).trimmed());
    if (!match.hasMatch())
        return {};
    QStringList numbers;
    for (int part = 1; part <= 4; ++part)
        numbers << QString::number(match.captured(part).toUInt() & 0xFFFF);
    return numbers.join(QLatin1Char('.'));
}

// The desktop's user has no counterpart of their own on this system: the process runs as that user, so the shell
// user's values are the current user's.
QString readRegStringUserFirst(const QString& subkey, const QString& name, bool /*useShellUser*/)
{
    return readRegString(subkey, name, Hive::User, Hive::Machine);
}

QString readRegStringMachineFirst(const QString& subkey, const QString& name)
{
    return readRegString(subkey, name, Hive::Machine, Hive::User);
}

bool configCenterBoolValue(const QString& group, const QString& key, bool* ok)
{
    const auto boolValue = reinterpret_cast<BoolValueFunction>(loadConfigCenter("boolValue"));
    if (!boolValue)
        return true;
    return boolValue(group.toUtf8().constData(), key.toUtf8().constData(), ok);
}

QString configCenterValue(const QString& group, const QString& key, bool* ok)
{
    const auto value = reinterpret_cast<ValueFunction>(loadConfigCenter("value"));
    if (!value) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray buffer(1024, '\0');
    bool read = false;
    const int length = value(group.toUtf8().constData(), key.toUtf8().constData(), buffer.data(), buffer.size(), &read);
    if (length < 0 || length >= buffer.size()) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = read;
    return QString::fromUtf8(buffer.constData(), length);
}

QString hostExeDirectory()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace KVelkaInstallPaths
