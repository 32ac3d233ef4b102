#include "runtime/config.h"

#include "runtime/dirs.h"

#include <QHash>
#include <QSettings>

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

} // namespace

namespace plx::config {

QString filePath()
{
    return dirs::dedivoHome() + '/' + kFileName;
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    // One object per call: QSettings may be used by one thread at a time, and a new one sees the file as it is.
    return QSettings(filePath(), QSettings::IniFormat).value(key, defaultValue);
}

void setValue(const QString& key, const QVariant& value)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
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
