#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// Which cross-terminal entrance the shell sets up for the add-on.
enum class KQorPanel {
    Integrated,      ///< the panel inside the tab bar, with residual saving on
    FirstGeneration, ///< the panel in a window of its own
    Popup,           ///< only the work-area popup: the cross-terminal entrance is off
};

/// What the command line of `qor` asks for.
struct KQorOptions
{
    /// Absolute and clean.
    QString home;
    /// Empty without `--user` or `--signed-out`: the account stays as it was.
    std::optional<QString> userId;
    bool signedOut = false;
    QString deviceName;
    KQorPanel panel = KQorPanel::Integrated;
    /// The cloud service's folder, absolute and clean; empty for the user's default.
    QString cloudFolder;
    /// Absolute paths, in the order given.
    QStringList files;
    /// Web pages to open in browser tabs, from "/velkarion plugin://pageBrowser?<Base64 of the address>".
    QList<QUrl> pages;
    /// A soft-bus action line, "labelsync&<action>&<argument>&<token>", passed on to the add-on; empty for none.
    QString softbusAction;
};

/// The outcome of reading a command line: options to run with, or a text to print and an exit code.
struct KQorCommandLine
{
    std::optional<KQorOptions> options;
    QString text;
    int exitCode = 0;

    /// `arguments` begins with the program. Relative paths are taken from `workingDirectory`; the default home is
    /// `defaultHome`.
    static KQorCommandLine parse(const QStringList& arguments, const QString& workingDirectory,
                                 const QString& defaultHome);
};

/// Exit codes of `qor` besides 0.
enum KQorExitCode {
    kExitFailure = 1, ///< the home cannot be used, or the running shell did not take the command line
    kExitUsage = 2,   ///< a bad option
};
