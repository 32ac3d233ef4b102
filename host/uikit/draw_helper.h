#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QWidget;

/// Icons and colours of the theme. The theme is `<resources>/theme`: icons as `icons/<name>.svg` (or .png), colours
/// in `colors.ini` as `[<class name>] <property>=#aarrggbb`. GUI thread only.
class KDrawHelper
{
public:
    /// Theme properties of a class.
    static constexpr char Prop_Shadow[] = "shadow";
    static constexpr char Prop_Background[] = "background";

    /// The icon of a theme name; "normal;hover;pressed" names the three states of one icon. A name that the theme
    /// lacks is looked up among the icons that plug-ins registered as resources (":/icons/<name>.svg" or .png). Null
    /// when neither has it.
    static QIcon loadIcon(const QString& names);

    /// The icon of a file kind: the theme's "filetype_<suffix>" (the suffix in lower case), for a web document
    /// "filetype_web" when the theme has no icon of its suffix, else the desktop's icon of the kind. The icons scale,
    /// so `small` (the list size) picks no other file.
    static QIcon loadFileIconBySuffix(const QString& suffix, bool web, bool small);

    /// The colour of a class's property; `defaultColor` when the theme has none, or when `useTheme` is false.
    static QColor getColorFromTheme(const QString& className, const char* property, const QColor& defaultColor,
                                    bool useTheme = true);

    /// Makes `widget` a surface of the plug-in `pluginName`: it takes the style sheet of that plug-in's theme,
    /// `<resources of the plug-in>/mui/default/theme/style.qss`, when there is one.
    static void regUISurface(QWidget* widget, const QString& pluginName);
};
