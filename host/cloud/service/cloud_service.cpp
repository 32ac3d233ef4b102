/*
 * Accepts local socket connections, wraps each in a session and routes the calls that sessions
 * make to handlers registered by name. The parts of the service register their handlers during
 * construction, so the tables are filled before `listen` opens the socket. A session that joins,
 * changes its sign-in or leaves leads to `settleDevice`, which works out the device's user anew
 * and tells the registry, the labels and the bus only when that user changed. What a call causes
 * for clients can be queued with `afterReply` and runs in order from `replySent`. An idle timer
 * runs while no session exists.
 */
#include "cloud/service/cloud_service.h"

#include "cloud/service/actions_map.h"
#include "cloud/service/client_session.h"
#include "cloud/service/cloud_files.h"
#include "cloud/service/device_calls.h"
#include "cloud/service/label_hub.h"
#include "cloud/service/send_to_device.h"
#include "cloud/service/soft_bus.h"
#include "cloud/service/suite_windows.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/soft_bus_names.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr auto kRegistryFile = "devices.json";

/// Whether the process at the other end of `socket` runs as this user. The folder already keeps others out; this
/// holds even when someone hands a connection on.
bool isOwnUser(const QLocalSocket& socket)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    // The return code is checked first: after a failed call `credentials` would still hold its
    // zeros, and uid 0 is root. A failure therefore counts as another user.
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
           && credentials.uid == ::getuid();
}

} // namespace

// The parts receive `*this` while it is still being built, so their constructors may only use
// members declared above them, such as the method tables and the registry.
KCloudService::KCloudService(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_server(new QLocalServer(this))
    , m_registry(QDir(folder).filePath(QLatin1String(kRegistryFile)))
    , m_bus(std::make_unique<KSoftBus>(*this))
    , m_actionsMaps(std::make_unique<KActionsMapRelay>(*this))
    , m_labels(std::make_unique<KLabelHub>(*this))
    , m_files(std::make_unique<KCloudFiles>(*this))
{
    addMethod(qor::cloud::softbus::kMethod, [this](KClientSession& caller, const KLumoArguments& arguments) {
        return m_bus->request(caller, arguments);
    });
    addDeviceCalls(*this);
    addSuiteWindows(*this);
    addSendToDevice(*this);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleTime);
    connect(&m_idleTimer, &QTimer::timeout, this, &KCloudService::idle);
    // Connected before `listen` is called, so the first client cannot arrive unnoticed.
    connect(m_server, &QLocalServer::newConnection, this, &KCloudService::onNewConnection);
}

// Defined here because the header only forward-declares the parts: deleting them through
// `std::unique_ptr` needs their complete types.
KCloudService::~KCloudService() = default;

void KCloudService::addMethod(const std::string& name, KLumoMethod method)
{
    m_methods[name] = std::move(method);
}

void KCloudService::addTextListMethod(const std::string& name, KTextListMethod method)
{
    m_textListMethods[name] = std::move(method);
}

qor::lumo::LumoIpcResult KCloudService::callMethod(KClientSession& caller, const qor::lumo::LumoIpcArg& argument)
{
    // `find` rather than `[]`: the latter would store an empty function under every unknown name,
    // and calling that throws.
    const auto method = m_methods.find(argument.method);
    if (method == m_methods.end()) {
        qor::lumo::LumoIpcResult result;
        result.state = kLumoUnknownMethod;
        return result;
    }
    return method->second(caller, argument.argMap);
}

std::map<std::string, std::string> KCloudService::callTextListMethod(KClientSession& caller, const std::string& name,
                                                                     const std::vector<std::string>& texts)
{
    const auto method = m_textListMethods.find(name);
    return method == m_textListMethods.end() ? std::map<std::string, std::string>() : method->second(caller, texts);
}

bool KCloudService::listen(QString* error)
{
    const QString socketPath = KCloudFolder::socketPath(m_folder);
    // The caller holds the folder's lock, so a socket file left there is a dead service's.
    QLocalServer::removeServer(socketPath);
    // The option takes effect when the socket is created, so it has to be set before `listen`.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        *error = m_server->errorString();
        return false;
    }
    // Started without waiting for a client, so a service that nobody ever connects to also becomes
    // idle after `kIdleTime`.
    m_idleTimer.start();
    return true;
}

QString KCloudService::userOf(const QString& deviceId) const
{
    // Sessions are appended as they connect, so walking backwards meets the latest shell first.
    // That shell decides alone: if it is signed out, the answer is empty even when an older shell
    // of the device still has a user.
    for (auto session = m_sessions.crbegin(); session != m_sessions.crend(); ++session) {
        if ((*session)->role() == qor::lumo::ClientRole::Shell && (*session)->deviceId() == deviceId)
            return (*session)->userId();
    }
    return {};
}

QList<KClientSession*> KCloudService::sessionsOf(const QString& deviceId) const
{
    QList<KClientSession*> sessions;
    for (KClientSession* session : m_sessions) {
        if (session->isJoined() && session->deviceId() == deviceId)
            sessions << session;
    }
    return sessions;
}

QList<KClientSession*> KCloudService::audienceOf(const QString& userId, const QString& alsoDevice) const
{
    QList<KClientSession*> sessions;
    for (KClientSession* session : m_sessions) {
        if (!session->isJoined())
            continue;
        const QString& device = session->deviceId();
        // Signed-out devices have no entry and yield an empty user, so without the check for an
        // empty `userId` they would all match it. The single condition also keeps a session from
        // being added twice when `alsoDevice` is signed in as the same user.
        if (device == alsoDevice || (!userId.isEmpty() && m_deviceUsers.value(device) == userId))
            sessions << session;
    }
    return sessions;
}

QList<KClientSession*> KCloudService::shellsOf(const QString& deviceId) const
{
    QList<KClientSession*> shells;
    for (KClientSession* session : sessionsOf(deviceId)) {
        if (session->role() == qor::lumo::ClientRole::Shell)
            shells << session;
    }
    return shells;
}

QStringList KCloudService::devicesSignedInAs(const QString& userId) const
{
    QStringList devices;
    if (userId.isEmpty())
        return devices;
    for (auto entry = m_deviceUsers.cbegin(); entry != m_deviceUsers.cend(); ++entry) {
        if (entry.value() == userId)
            devices << entry.key();
    }
    // A QHash has no fixed order; sorting gives callers the same order each time.
    devices.sort();
    return devices;
}

void KCloudService::afterReply(const std::function<void()>& action)
{
    m_afterReply << action;
}

void KCloudService::replySent()
{
    // An action may queue more.
    while (!m_afterReply.isEmpty())
        m_afterReply.takeFirst()();
}

QList<KClientSession*> KCloudService::joinedSessions() const
{
    QList<KClientSession*> sessions;
    for (KClientSession* session : m_sessions) {
        if (session->isJoined())
            sessions << session;
    }
    return sessions;
}

void KCloudService::sessionChanged(KClientSession* session)
{
    // Goes out before the device is settled: a directly connected listener already gets the new
    // user from `userOf`, but the previous one from `devicesSignedInAs` and `audienceOf`.
    emit sessionJoined();
    settleDevice(session->deviceId());
}

void KCloudService::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. A refused
    // connection leaves the idle timer running.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isOwnUser(*socket)) {
            qWarning("Refusing a connection of another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* session = new KClientSession(socket, *this);
        m_sessions << session;
        connect(session, &KClientSession::gone, this, &KCloudService::onSessionGone);
        m_idleTimer.stop();
    }
}

void KCloudService::onSessionGone(KClientSession* session)
{
    // The session has to leave the list first, or `userOf` would still count it as the device's
    // latest shell while the device is settled.
    m_sessions.removeOne(session);
    if (session->isJoined())
        settleDevice(session->deviceId());
    // No reply follows a disconnection, so what settling the device queued is sent from here.
    replySent();
    if (m_sessions.isEmpty())
        m_idleTimer.start();
}

/// Brings the device's sign-in up to date with its shells and tells whom it concerns.
void KCloudService::settleDevice(const QString& deviceId)
{
    // The table is updated before anyone is told, because the parts called below ask
    // `devicesSignedInAs`, which reads it. If a device's latest shell leaves and an older one of
    // the same user remains, `user` equals `previous` and nobody is told.
    const QString user = userOf(deviceId);
    const QString previous = m_deviceUsers.value(deviceId);
    if (user.isEmpty())
        m_deviceUsers.remove(deviceId);
    else
        m_deviceUsers.insert(deviceId, user);
    if (user == previous)
        return;
    if (!user.isEmpty())
        m_registry.signIn(user, deviceId);
    m_labels->deviceUserChanged(deviceId, previous, user);
    m_bus->deviceUserChanged(deviceId, previous, user);
}
