#pragma once

#include <QRunnable>
#include <QString>
#include <QStringList>

/// Starts a program with an argument list, never through a shell, from whichever thread runs it: hand it to
/// `QThreadPool::globalInstance()`, which deletes it once it has run.
class KProcessLauncher : public QRunnable
{
public:
    /// `detached`: the program outlives this process and nothing waits for it; otherwise `run` waits until it ends.
    KProcessLauncher(QStringList arguments, QString program, bool detached = true);

    void run() override;
    /// Whether the last run started the program.
    bool started() const { return m_started; }

private:
    QStringList m_arguments;
    QString m_program;
    bool m_detached;
    bool m_started = false;
};
