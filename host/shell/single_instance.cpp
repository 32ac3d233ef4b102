#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <sys/un.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kLockName = "qor.lock";
constexpr auto kSocketName = "qor.socket";
constexpr auto kFilesKey = "files";
constexpr auto kPagesKey = "pages";
constexpr auto kActionKey = "softbusAction";
constexpr auto kActionWord = "labelsync&";
constexpr char kTaken = '1';

// The first start may still be loading when a later one knocks, and a busy one answers late.
constexpr auto kAnswerLimit = 20s;
constexpr auto kRetryInterval = 50ms;
// A command line is a list of paths; anything far larger is not one.
constexpr int kLongestMessage = 1 << 20;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_15;

QByteArray encode(const QStringList& files, const QStringList& pages, const QString& softbusAction)
{
    const QJsonObject message{{QLatin1String(kFilesKey), QJsonArray::fromStringList(files)},
                              {QLatin1String(kPagesKey), QJsonArray::fromStringList(pages)},
                              {QLatin1String(kActionKey), softbusAction}};
    QByteArray frame;
    QDataStream stream(&frame, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << QJsonDocument(message).toJson(QJsonDocument::Compact);
    return frame;
}

/// The texts of one list of the message; empty ones are dropped.
QStringList decodeList(const QByteArray& message, const char* key)
{
    QStringList texts;
    for (const QJsonValue text : QJsonDocument::fromJson(message).object().value(QLatin1String(key)).toArray())
        texts << text.toString();
    texts.removeAll(QString());
    return texts;
}

/// The action line of a message; only a soft-bus action passes.
QString decodeAction(const QByteArray& message)
{
    const QString action = QJsonDocument::fromJson(message).object().value(QLatin1String(kActionKey)).toString();
    return action.startsWith(QLatin1String(kActionWord)) ? action : QString();
}

bool connectWithin(QLocalSocket& socket, const QString& path, const QDeadlineTimer& deadline)
{
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return true;
        if (deadline.hasExpired())
            return false;
        // The first process holds the home but does not listen yet.
        QThread::msleep(std::chrono::milliseconds(kRetryInterval).count());
    }
}

} // namespace

KQorSingleInstance::KQorSingleInstance(const QString& home, QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_lock(QDir(home).filePath(QLatin1String(kLockName)))
{
    // A lock is stale only when its process is gone: a shell may run for weeks.
    m_lock.setStaleLockTime(0);
}

KQorSingleInstance::~KQorSingleInstance() = default;

bool KQorSingleInstance::claim()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

bool KQorSingleInstance::listen(QString* error)
{
    const QString path = socketPath(m_home);
    // Left behind by a process that ended without cleaning up; the lock says none is listening on it.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        *error = QStringLiteral("Cannot listen on %1: %2").arg(path, m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &KQorSingleInstance::onNewConnection);
    return true;
}

void KQorSingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void KQorSingleInstance::onReadyRead(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kLongestMessage + qint64(sizeof(quint32))) {
        socket->abort();
        return;
    }
    QDataStream stream(socket);
    stream.setVersion(kStreamVersion);
    stream.startTransaction();
    QByteArray message;
    stream >> message;
    if (!stream.commitTransaction())
        return;

    emit commandLineReceived(decodeList(message, kFilesKey), decodeList(message, kPagesKey), decodeAction(message));
    socket->write(&kTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
}

bool KQorSingleInstance::handOver(const QStringList& files, QString* error, const QStringList& pages,
                                  const QString& softbusAction)
{
    const QDeadlineTimer deadline(kAnswerLimit);
    QLocalSocket socket;
    if (!connectWithin(socket, socketPath(m_home), deadline)) {
        *error = QStringLiteral("Another qor holds the home %1 but does not answer.").arg(m_home);
        return false;
    }

    socket.write(encode(files, pages, softbusAction));
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) {
            *error = QStringLiteral("The qor that holds the home %1 did not take the command line: %2")
                         .arg(m_home, socket.errorString());
            return false;
        }
    }
    return true;
}

QString KQorSingleInstance::socketPath(const QString& home)
{
    QString path = QDir(home).filePath(QLatin1String(kSocketName));
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;

    // The per-user runtime folder is private too; the name still tells one home from another.
    const QByteArray canonical = QFile::encodeName(QFileInfo(home).canonicalFilePath());
    const QByteArray digest = QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1String("/qor-")
           + QString::fromLatin1(digest);
}
