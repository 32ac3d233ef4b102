#include "platform/named_signal.h"

#include "platform/runtime_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

namespace {

constexpr int kConnectTimeoutMSec = 200;
constexpr char kRaise = '!';

/// Whether a listener's socket file belongs to a process that has gone: nothing accepts on it.
bool isDeadListener(const QLocalSocket& socket)
{
    return socket.error() == QLocalSocket::ConnectionRefusedError
           || socket.error() == QLocalSocket::ServerNotFoundError;
}

} // namespace

KNamedSignal::KNamedSignal(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
}

KNamedSignal::~KNamedSignal()
{
    stopListening();
}

QString KNamedSignal::folder() const
{
    const QString device = deviceRuntimeFolder();
    if (device.isEmpty())
        return {};
    const QString path = device + QLatin1Char('/') + m_name;
    return QDir().mkpath(path) ? path : QString();
}

bool KNamedSignal::listen()
{
    if (m_server)
        return true;
    const QString where = folder();
    if (where.isEmpty())
        return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = QStringLiteral("%1/%2-%3.sock")
                             .arg(where)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &KNamedSignal::onNewConnection);
    m_server = server;
    return true;
}

void KNamedSignal::stopListening()
{
    if (!m_server)
        return;
    // Closing removes the socket file, so a later raise does not find this listener.
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
}

bool KNamedSignal::isListening() const
{
    return m_server != nullptr;
}

void KNamedSignal::raise() const
{
    const QString where = folder();
    if (where.isEmpty())
        return;
    const QString own = m_server ? m_server->fullServerName() : QString();
    const QDir dir(where);
    for (const QString& entry : dir.entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files)) {
        const QString path = dir.filePath(entry);
        if (path == own)
            continue;
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(kConnectTimeoutMSec)) {
            if (isDeadListener(socket))
                QFile::remove(path);
            continue;
        }
        socket.write(&kRaise, 1);
        socket.waitForBytesWritten(kConnectTimeoutMSec);
        socket.disconnectFromServer();
    }
}

void KNamedSignal::onNewConnection()
{
    if (!m_server)
        return;
    bool raisedNow = false;
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The connection itself is the signal; what it carries is not read.
        socket->deleteLater();
        raisedNow = true;
    }
    if (raisedNow)
        emit raised();
}
