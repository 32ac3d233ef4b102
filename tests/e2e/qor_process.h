#pragma once

#include <QProcess>
#include <QStringList>

/// The `qor` of this build, running in a process of its own as a person would start it.
class QorProcess
{
public:
    /// The home that a test's shells share unless their arguments name another.
    static QString defaultHome();

    /// Starts `qor`; a `--home` of `defaultHome()` comes first unless `arguments` names one.
    explicit QorProcess(const QStringList& arguments,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    /// Ends the shell when it still runs.
    ~QorProcess();
    QorProcess(const QorProcess&) = delete;
    QorProcess& operator=(const QorProcess&) = delete;

    qint64 pid() const;
    bool isRunning() const;
    /// False when it is still running after the wait limit.
    [[nodiscard]] bool waitForExit();
    /// After `waitForExit`: exited by itself (not by a signal) with `code`.
    bool exitedWith(int code) const;
    void sendSignal(int signalNumber) const;

    QString standardOutput();
    QString standardError();
    /// What the shell said, for a failure message.
    std::string describe();

private:
    void readAll();

    QProcess m_process;
    QByteArray m_output;
    QByteArray m_error;
};
