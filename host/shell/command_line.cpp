/*
 * Turns the command line into options, or into a text and an exit code to end with. Qt's parser
 * splits the arguments; the values are then checked option by option, and the first fault ends the
 * parse through `failure`, so options are returned only when everything has passed. Relative paths
 * are resolved against the working directory that the caller passes, not the one of the process.
 * Positional arguments are sorted into files, web pages and at most one action line.
 */
#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace {

/// The only action lines that the shell passes on.
constexpr auto kSoftbusActionWord = "labelsync&";

// The one list behind the help text, the error message and the lookup, so that a name added here
// appears in all three.
constexpr std::array kPanelNames = {
    std::pair{"integrated", KQorPanel::Integrated},
    std::pair{"classic", KQorPanel::FirstGeneration},
    std::pair{"popup", KQorPanel::Popup},
};

QString panelNames()
{
    // Gives "integrated|classic|popup", in the order of the table.
    QStringList names;
    for (const auto& [name, panel] : kPanelNames)
        names << QString::fromLatin1(name);
    return names.join(QLatin1Char('|'));
}

std::optional<KQorPanel> panelNamed(const QString& name)
{
    for (const auto& [known, panel] : kPanelNames) {
        if (name == QLatin1String(known))
            return panel;
    }
    return std::nullopt;
}

/// The word that begins a command of the suite's launcher, and the command that opens a browser tab.
constexpr auto kSuiteCommand = "/velkarion";
constexpr auto kBrowserCommand = "plugin://pageBrowser?";

/// The address of a browser command: Base64 of its UTF-8 text; empty when it is not a web address.
QUrl browserAddress(const QString& command)
{
    // With the abort option a single character outside the standard Base64 alphabet fails the
    // whole address, where the default would skip it and decode the rest into something else.
    const auto decoded = QByteArray::fromBase64Encoding(command.mid(int(qstrlen(kBrowserCommand))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QUrl url(QString::fromUtf8(*decoded), QUrl::TolerantMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    // The host is required too, since a URL can be valid and have a web scheme without naming one.
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

KQorCommandLine failure(const QString& reason)
{
    return {std::nullopt, QStringLiteral("qor: %1\nTry 'qor --help'.\n").arg(reason), kExitUsage};
}

QString absolutePath(const QString& path, const QString& workingDirectory)
{
    // An absolute path keeps its place and is only cleaned; "../a.txt" seen from "/srv/docs"
    // becomes "/srv/a.txt".
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(path));
}

} // namespace

KQorCommandLine KQorCommandLine::parse(const QStringList& arguments, const QString& workingDirectory,
                                       const QString& defaultHome)
{
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Keeps all state in <dir>."),
                                  QStringLiteral("dir"), defaultHome);
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Signs in as <id>."), QStringLiteral("id"));
    const QCommandLineOption signedOut(QStringLiteral("signed-out"), QStringLiteral("Signs out."));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Names this device <name>."),
                                    QStringLiteral("name"));
    const QCommandLineOption panel(
        QStringLiteral("panel"),
        QStringLiteral("Sets up the cross-terminal entrance: %1; integrated by default.").arg(panelNames()),
        QStringLiteral("kind"));

    const QCommandLineOption cloud(QStringLiteral("cloud"),
                                   QStringLiteral("Joins the devices of the cloud service in <dir>; one per user by "
                                                  "default."),
                                   QStringLiteral("dir"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A tabbed document shell that runs the work-area add-on."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({home, user, signedOut, device, panel, cloud});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Opens <file> in a tab; a \"labelsync&...\" line goes to the "
                                                "work-area add-on instead."),
                                 QStringLiteral("[file...]"));

    // Unlike `process`, `parse` neither prints nor ends the program on an error, so the caller
    // decides what to do with the result. It skips the first argument, which has to be the
    // program's name.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    // Comes before the checks of the values, so that help is shown even beside a bad one, such as
    // an empty user id.
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText(), 0};

    // The option carries `defaultHome` as its default, so this catches an empty default as well as
    // an empty argument.
    if (parser.value(home).isEmpty())
        return failure(QStringLiteral("The home folder is empty."));
    KQorOptions options;
    options.home = absolutePath(parser.value(home), workingDirectory);

    if (parser.isSet(user) && parser.isSet(signedOut))
        return failure(QStringLiteral("Give either --user or --signed-out."));
    if (parser.isSet(user)) {
        if (parser.value(user).isEmpty())
            return failure(QStringLiteral("The user id is empty."));
        options.userId = parser.value(user);
    }
    options.signedOut = parser.isSet(signedOut);

    // Only a name that was given is refused for being blank; without the option the device name
    // simply stays empty.
    if (parser.isSet(device) && parser.value(device).trimmed().isEmpty())
        return failure(QStringLiteral("The device name is empty."));
    options.deviceName = parser.value(device);

    // Without the option, `options.panel` keeps the value it was made with.
    if (parser.isSet(panel)) {
        const auto named = panelNamed(parser.value(panel));
        if (!named)
            return failure(QStringLiteral("Unknown panel '%1'; use %2.").arg(parser.value(panel), panelNames()));
        options.panel = *named;
    }

    if (parser.isSet(cloud)) {
        if (parser.value(cloud).isEmpty())
            return failure(QStringLiteral("The cloud folder is empty."));
        options.cloudFolder = absolutePath(parser.value(cloud), workingDirectory);
    }

    const QStringList positional = parser.positionalArguments();
    // Counts by index because a suite command also takes the argument after it.
    for (int index = 0; index < positional.size(); ++index) {
        const QString& file = positional.at(index);
        // An empty name would otherwise resolve to the working directory itself.
        if (file.isEmpty())
            return failure(QStringLiteral("A file name is empty."));
        if (file.startsWith(QLatin1String(kSoftbusActionWord))) {
            if (!options.softbusAction.isEmpty())
                return failure(QStringLiteral("Give one \"labelsync&...\" line at most."));
            options.softbusAction = file;
            continue;
        }
        if (file != QLatin1String(kSuiteCommand)) {
            options.files << absolutePath(file, workingDirectory);
            continue;
        }
        // `value` gives an empty string past the end, so a suite command that comes last is
        // reported as unknown instead of reading out of range. The increment also keeps the loop
        // from taking the command for a file.
        const QString command = positional.value(++index);
        if (!command.startsWith(QLatin1String(kBrowserCommand)))
            return failure(QStringLiteral("Unknown command '%1' after %2.").arg(command, QLatin1String(kSuiteCommand)));
        const QUrl page = browserAddress(command);
        if (page.isEmpty())
            return failure(QStringLiteral("'%1' names no web page.").arg(command));
        options.pages << page;
    }
    return {std::move(options), {}, 0};
}
