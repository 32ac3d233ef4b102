#pragma once

#include <QString>
#include <QStringList>

/// The language of the user interface: the configuration value "i18n/language", by default the system's.
namespace plx::i18n {

enum LanguageFormat {
    /// "zh_CN": the name of a language folder, as in "mui/zh_CN".
    FolderFormat = 1,
    /// "zh-CN": the form that pages and servers take.
    WebFormat = 2,
};

/// The language in `format`; without `withRegion` only its language part ("zh").
QString language(int format, bool withRegion = true);

/// The language folders to look into, most specific first; with `withDefault` the shared folder "default" ends
/// the list.
QStringList languages(int format, bool withDefault);

} // namespace plx::i18n

namespace plx {

/// Translations of plug-ins: `<resources of the plug-in>/mui/<language>/<file>.qm`, installed into the
/// application. GUI thread only.
class KAppTranslators
{
public:
    /// Installs the files that exist for the current language. False when none does. The module address locates
    /// the plug-in's resources (see `plx::dirs::resources`).
    static bool installPluginTranslation(const QString& name, const QStringList& files, const void* moduleAddress);
    /// Removes what `installPluginTranslation` installed for that name.
    static void uninstallPluginTranslation(const QString& name, const void* moduleAddress);
};

} // namespace plx
