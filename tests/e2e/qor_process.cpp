/*
 * Starts the `qor` that lies beside the test executable, collects what it prints and ends it with
 * the object. The constructor returns only once the process has started, and aborts the test
 * program otherwise. Output piles up in `m_output` and `m_error` through `readAll`, so reading it
 * for a failure message does not take it from later callers.
 */
#include "e2e/qor_process.h"

#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>

namespace {

constexpr int kExitWaitMs = 5000;

} // namespace

QString QorProcess::defaultHome()
{
    return temporaryPath(QStringLiteral("qor-home"));
}

QorProcess::QorProcess(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QStringList all = arguments;
    // The prefix test also accepts the form `--home=<path>`. The default goes in front, which
    // leaves the caller's arguments in their order.
    if (!std::any_of(all.cbegin(), all.cend(), [](const QString& a) { return a.startsWith(QLatin1String("--home")); }))
        all = QStringList{QStringLiteral("--home"), defaultHome()} + all;
    m_process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qor")));
    m_process.setArguments(all);
    m_process.setWorkingDirectory(temporaryPath());
    m_process.setProcessEnvironment(environment);
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted())
        qFatal("qor does not start: %s", qPrintable(m_process.errorString()));
}

QorProcess::~QorProcess()
{
    if (!isRunning())
        return;
    // SIGTERM lets the shell shut down by itself; one that is still there after `kExitWaitMs` is
    // killed. The last wait returns at once if the process has already ended.
    m_process.terminate();
    if (!m_process.waitForFinished(kExitWaitMs))
        m_process.kill();
    m_process.waitForFinished();
}

qint64 QorProcess::pid() const
{
    return m_process.processId();
}

bool QorProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool QorProcess::waitForExit()
{
    const bool exited = waitUntil([this] { return !isRunning(); });
    // Picks up what the shell printed just before it ended.
    readAll();
    return exited;
}

bool QorProcess::exitedWith(int code) const
{
    return !isRunning() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
}

void QorProcess::sendSignal(int signalNumber) const
{
    ::kill(pid_t(pid()), signalNumber);
}

void QorProcess::readAll()
{
    m_output += m_process.readAllStandardOutput();
    m_error += m_process.readAllStandardError();
}

QString QorProcess::standardOutput()
{
    readAll();
    return QString::fromUtf8(m_output);
}

QString QorProcess::standardError()
{
    readAll();
    return QString::fromUtf8(m_error);
}

std::string QorProcess::describe()
{
    readAll();
    QString state = isRunning() ? QStringLiteral("running") : QStringLiteral("exit code %1").arg(m_process.exitCode());
    if (!isRunning() && m_process.exitStatus() == QProcess::CrashExit)
        state = QStringLiteral("crashed");
    // This form of `arg` fills all three places in one pass, so a `%2` or `%3` within the shell's
    // own output stays as it is.
    return QStringLiteral("qor %1; its output:\n%2%3")
        .arg(state, QString::fromUtf8(m_output), QString::fromUtf8(m_error))
        .toStdString();
}
