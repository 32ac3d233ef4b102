#include "uikit/draw_helper.h"

#include "runtime/dirs.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSettings>
#include <QWidget>

namespace {

constexpr auto kThemeFolder = "theme";
// Plug-ins register their icon files as resources below this folder.
constexpr auto kResourceIcons = ":/icons/";
constexpr auto kColorsFile = "colors.ini";
constexpr auto kPluginStyleSheet = "mui/default/theme/style.qss";
constexpr const char* kIconSuffixes[] = {".svg", ".png"};
constexpr QIcon::Mode kStateModes[] = {QIcon::Normal, QIcon::Active, QIcon::Selected};

QString themePath(const QString& relativePath)
{
    return QDir(plx::dirs::resources(kThemeFolder)).filePath(relativePath);
}

QString iconFile(const QString& name)
{
    // A theme name is one file name.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    for (const QString& stem : {themePath("icons/" + name), kResourceIcons + name}) {
        for (const char* suffix : kIconSuffixes) {
            QString path = stem + suffix;
            if (QFile::exists(path))
                return path;
        }
    }
    return {};
}

} // namespace

QIcon KDrawHelper::loadIcon(const QString& names)
{
    QIcon icon;
    const QStringList states = names.split(u';');
    for (int state = 0; state < states.size() && state < int(std::size(kStateModes)); ++state) {
        const QString file = iconFile(states.at(state).trimmed());
        if (!file.isEmpty())
            icon.addFile(file, {}, kStateModes[state]);
    }
    return icon;
}

QIcon KDrawHelper::loadFileIconBySuffix(const QString& suffix, bool web, bool /*small*/)
{
    const QString kind = suffix.toLower();
    QIcon icon = loadIcon("filetype_" + kind);
    if (icon.isNull() && web)
        icon = loadIcon(QStringLiteral("filetype_web"));
    if (icon.isNull()) {
        const QMimeType type = web ? QMimeDatabase().mimeTypeForName(QStringLiteral("text/html"))
                                   : QMimeDatabase().mimeTypeForFile("file." + kind, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    return icon;
}

QColor KDrawHelper::getColorFromTheme(const QString& className, const char* property, const QColor& defaultColor,
                                      bool useTheme)
{
    if (!useTheme)
        return defaultColor;
    const QSettings colors(themePath(kColorsFile), QSettings::IniFormat);
    const QColor color(colors.value(className + '/' + property).toString());
    return color.isValid() ? color : defaultColor;
}

void KDrawHelper::regUISurface(QWidget* widget, const QString& pluginName)
{
    if (!widget)
        return;
    QFile styleSheet(QDir(plx::dirs::resources(pluginName)).filePath(kPluginStyleSheet));
    if (styleSheet.open(QIODevice::ReadOnly))
        widget->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
}
