/*
 * Starts the cloud service as a detached program when nothing accepts a connection on the socket
 * of its folder. At the start `ensureRunning` probes, starts and then polls; after `follow` the
 * proxy's signals lead to the same probe and start, but without waiting for the service to answer.
 * `m_lost` carries a loss over to the next connection, so that a return can be told from a first
 * connection.
 */
#include "shell/cloud_launcher.h"

#include "cloud/wire/cloud_folder.h"
#include "runtime/detached_process.h"
#include "uikit/cloud_svr_proxy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A service starts in a few milliseconds; a loaded machine may take much longer.
constexpr auto kStartLimit = 5s;
constexpr auto kPollInterval = 10ms;
// The service may be on its way back already, started by another shell.
constexpr auto kRestartDelay = 300ms;
constexpr auto kLogFile = "qor-cloud.log";
constexpr auto kNullDevice = "/dev/null";

} // namespace

KQorCloudLauncher::KQorCloudLauncher(QString folder, QString program, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_program(std::move(program))
{
}

bool KQorCloudLauncher::ensureRunning(QString* error)
{
    if (answers())
        return true;
    if (!start(error))
        return false;
    const QDeadlineTimer deadline(kStartLimit);
    // Blocks the calling thread: with 10 ms between probes, the limit of 5 s allows about 500 of
    // them.
    while (!deadline.hasExpired()) {
        if (answers())
            return true;
        QThread::msleep(kPollInterval.count());
    }
    *error = QStringLiteral("The cloud service in %1 does not answer.").arg(m_folder);
    return false;
}

void KQorCloudLauncher::follow(KCloudSvrProxy* proxy)
{
    connect(proxy, &KCloudSvrProxy::lumoStartRequested, this, [this] {
        QString error;
        if (!answers() && !start(&error))
            qWarning("%s", qPrintable(error));
    });
    connect(proxy, &KCloudSvrProxy::socketConnected, this, [this] {
        // The exchange reads and clears the flag in one step, so the first connection logs nothing
        // and each return is logged once.
        if (std::exchange(m_lost, false))
            qInfo("Connected to the cloud service in %s again", qPrintable(m_folder));
    });
    connect(proxy, &KCloudSvrProxy::socketDisconnected, this, [this] {
        m_lost = true;
        qWarning("Lost the connection to the cloud service in %s; documents and settings stay on this device, and the "
                 "shell connects again as soon as the service is back",
                 qPrintable(m_folder));
        // With `this` as its context, the timer's call is dropped if the launcher is destroyed
        // during the delay.
        QTimer::singleShot(kRestartDelay, this, [this] {
            QString error;
            if (!answers() && !start(&error))
                qWarning("%s", qPrintable(error));
        });
    });
}

bool KQorCloudLauncher::answers() const
{
    QLocalSocket probe;
    probe.connectToServer(KCloudFolder::socketPath(m_folder));
    // A timeout of zero asks only whether the connection stands now, so that a probe does not hold
    // up the caller.
    const bool connected = probe.waitForConnected(0) || probe.state() == QLocalSocket::ConnectedState;
    probe.abort();
    return connected;
}

bool KQorCloudLauncher::start(QString* error) const
{
    if (!KCloudFolder::prepare(m_folder, error))
        return false;
    // It outlives this shell: it must hold none of the shell's channels, and it writes what it has to say into its
    // folder.
    const QString log = QDir(m_folder).filePath(QLatin1String(kLogFile));
    plx::process::KDetachedProgram service;
    service.program = m_program;
    // The service gets the same folder whose socket `answers` probes; with another one the polling
    // would not find it.
    service.arguments = QStringList{QStringLiteral("--dir"), m_folder};
    service.inputFile = QLatin1String(kNullDevice);
    service.outputFile = log;
    service.errorFile = log;
    if (!plx::process::startDetached(service)) {
        *error = QStringLiteral("Cannot start %1.").arg(m_program);
        return false;
    }
    // Says only that the program was launched. It may not listen yet, which is why `ensureRunning`
    // goes on polling.
    return true;
}
