#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Programs that outlive the process that starts them.
namespace plx::process {

/// What a detached program starts with. An empty field keeps what this process has: its working folder, its
/// environment, its standard channels.
struct KDetachedProgram
{
    /// A path, or a name looked up in PATH.
    QString program;
    QStringList arguments;
    /// Relative paths of the program and of its arguments are taken from here.
    QString workingDirectory;
    /// "NAME=value" entries, in place of this process's environment.
    std::optional<QStringList> environment;
    /// Read as the standard input.
    QString inputFile;
    /// The standard output and the standard error are appended to these; one file may take both.
    QString outputFile;
    QString errorFile;
};

/// Starts `detached` in a session of its own, so that it outlives this process and its terminal, and collects its
/// exit so that it leaves no zombie behind. Safe from any thread of a process with threads: the new process
/// allocates and locks nothing before it runs the program. False, with the reason in `error` when one is given,
/// when the program, its folder or one of its files cannot be had; `pid`, when given, receives its process number.
bool startDetached(const KDetachedProgram& detached, qint64* pid = nullptr, QString* error = nullptr);

} // namespace plx::process
