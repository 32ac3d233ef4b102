#include "runtime/config.h"

#include "runtime/dirs.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSettings>

#include <sys/stat.h>

namespace {

constexpr auto kFileName = "qor.ini";

// The switches that are on unless the configuration turns them off.
const QHash<QString, bool>& switchDefaults()
{
    static const QHash<QString, bool> defaults{
        {"VelkaWorkAreaCrossTerminal", true},
        {"VelkaWorkAreaSendPanelCloseStatus", true},
        {"GlobalInfoCollect", true},
        {"I18nVersion", false},
    };
    return defaults;
}

/// The values of the file as it was when last read. Reading the file again costs more than a change check, and many
/// callers ask for a value once per tab.
class ConfigCache
{
public:
    QVariant value(const QString& path, const QString& key, const QVariant& defaultValue)
    {
        const QMutexLocker locker(&m_mutex);
        const Stamp stamp = stampOf(path);
        if (path != m_path || stamp != m_stamp) {
            m_values = readAll(path);
            m_path = path;
            m_stamp = stamp;
        }
        return m_values.value(key, defaultValue);
    }

    void forget()
    {
        const QMutexLocker locker(&m_mutex);
        m_path.clear();
    }

private:
    struct Stamp
    {
        qint64 seconds = -1;
        qint64 nanoseconds = 0;
        qint64 size = -1;
        quint64 inode = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    static Stamp stampOf(const QString& path)
    {
        struct stat status
        {
        };
        if (stat(QFile::encodeName(path).constData(), &status) != 0)
            return {};
        return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size, status.st_ino};
    }

    static QHash<QString, QVariant> readAll(const QString& path)
    {
        const QSettings settings(path, QSettings::IniFormat);
        QHash<QString, QVariant> values;
        for (const QString& key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }

    QMutex m_mutex;
    QString m_path;
    Stamp m_stamp;
    QHash<QString, QVariant> m_values;
};

ConfigCache& cache()
{
    static ConfigCache values;
    return values;
}

} // namespace

namespace plx::config {

QString filePath()
{
    return dirs::dedivoHome() + '/' + kFileName;
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    return cache().value(filePath(), key, defaultValue);
}

void setValue(const QString& key, const QVariant& value)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    cache().forget();
}

} // namespace plx::config

namespace plx::tovc {

bool support(const QString& name)
{
    return config::value("switch/" + name, switchDefaults().value(name, false)).toBool();
}

QString value(const QString& group, const QString& key, bool* ok)
{
    const QVariant stored = config::value(group + '/' + key);
    if (ok)
        *ok = stored.isValid();
    return stored.toString();
}

} // namespace plx::tovc

namespace plx::zfc {

QVariant flushRead(const QString& key, const QVariant& defaultValue)
{
    QSettings settings(config::filePath(), QSettings::IniFormat);
    settings.sync();
    return settings.value("zfc/" + key, defaultValue);
}

} // namespace plx::zfc
