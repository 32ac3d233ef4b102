#include "runtime/i18n.h"

#include "runtime/config.h"
#include "runtime/dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr auto kFallbackLanguage = "en_US";
constexpr auto kDefaultFolder = "default";

/// The language as "zh_CN": the configured one when it names a language, else the system's.
QString folderLanguage()
{
    const QString configured = plx::config::value("i18n/language").toString();
    for (const QLocale& locale : {QLocale(configured), QLocale::system()}) {
        if (locale.language() != QLocale::C)
            return locale.name();
    }
    return kFallbackLanguage;
}

QString inFormat(QString language, int format)
{
    if (format == plx::i18n::WebFormat)
        language.replace(u'_', u'-');
    return language;
}

using Translators = std::vector<std::unique_ptr<QTranslator>>;

std::map<QString, Translators>& installed()
{
    static std::map<QString, Translators> translators;
    return translators;
}

QString installKey(const QString& name, const void* moduleAddress)
{
    return plx::dirs::resources(name, moduleAddress);
}

std::unique_ptr<QTranslator> loadTranslation(const QString& folder, const QString& file)
{
    for (const QString& language : plx::i18n::languages(plx::i18n::FolderFormat, /*withDefault=*/false)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file + ".qm", QDir(folder).filePath("mui/" + language)))
            return translator;
    }
    return nullptr;
}

} // namespace

namespace plx::i18n {

QString language(int format, bool withRegion)
{
    QString name = folderLanguage();
    if (!withRegion)
        name = name.section(u'_', 0, 0);
    return inFormat(name, format);
}

QStringList languages(int format, bool withDefault)
{
    QStringList names{language(format, /*withRegion=*/true)};
    const QString short_ = language(format, /*withRegion=*/false);
    if (short_ != names.first())
        names << short_;
    if (withDefault)
        names << kDefaultFolder;
    return names;
}

} // namespace plx::i18n

namespace plx {

bool KAppTranslators::installPluginTranslation(const QString& name, const QStringList& files, const void* moduleAddress)
{
    uninstallPluginTranslation(name, moduleAddress);
    const QString key = installKey(name, moduleAddress);
    Translators translators;
    for (const QString& file : files) {
        if (auto translator = loadTranslation(key, file)) {
            QCoreApplication::installTranslator(translator.get());
            translators.push_back(std::move(translator));
        }
    }
    const bool any = !translators.empty();
    if (any)
        installed()[key] = std::move(translators);
    return any;
}

void KAppTranslators::uninstallPluginTranslation(const QString& name, const void* moduleAddress)
{
    const auto found = installed().find(installKey(name, moduleAddress));
    if (found == installed().end())
        return;
    for (const auto& translator : found->second)
        QCoreApplication::removeTranslator(translator.get());
    installed().erase(found);
}

} // namespace plx
