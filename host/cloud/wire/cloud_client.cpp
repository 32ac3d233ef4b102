/*
 * Keeps a local socket to the service, sends Thrift calls over it as frames and hands the answers
 * to callbacks on the event loop. A call is written at once and leaves a receiver in a queue; a
 * reply that comes in goes to the oldest receiver, so the order of the queue is what matches
 * answers to calls. One-way messages bypass the queue and become signals. When the socket is lost,
 * the waiting receivers are failed and a timer starts a new attempt with a fresh connection
 * object, whose first call is the join.
 */
#include "cloud/wire/cloud_client.h"

#include "cloud/QorCloud.h"
#include "cloud/QorCloudEvents.h"
#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/frame.h"
#include "cloud/wire/thrift_buffers.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>

using namespace std::chrono_literals;
using apache::thrift::TException;
using apache::thrift::protocol::TMessageType;
using qor::lumo::QorCloudClient;

namespace {

constexpr auto kFirstRetry = 100ms;
constexpr auto kLongestRetry = 1000ms;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

/// Hands the service's unasked messages to the client's signals.
class KCloudClient::Events : public qor::lumo::QorCloudEventsIf
{
public:
    explicit Events(KCloudClient* client)
        : m_client(client)
    {
    }

    void broadcast(const std::string& text) override { emit m_client->broadcastReceived(fromUtf8(text)); }
    void cloudSettingChanged(const std::string& key, const std::string& value) override
    {
        emit m_client->cloudSettingChanged(fromUtf8(key), fromUtf8(value));
    }
    void actionsMap(const int32_t actionType, const std::map<std::string, std::string>& mapArgs) override
    {
        QMap<QString, QString> actions;
        for (const auto& [key, value] : mapArgs)
            actions.insert(fromUtf8(key), fromUtf8(value));
        emit m_client->actionsMapReceived(actionType, actions);
    }
    void recentFileStateChanged(const std::vector<qor::lumo::CloudItem>& items) override
    {
        emit m_client->recentFileStateChanged(items);
    }
    void windowRequested(const std::string& name) override { emit m_client->windowRequested(fromUtf8(name)); }
    void loggedOut() override { emit m_client->loggedOut(); }

private:
    // Not owned: the client owns the connection, which holds this object through its event
    // processor.
    KCloudClient* m_client;
};

/// One attempt to be connected: its socket, its protocol objects and the calls that wait for their replies, in the
/// order in which the service answers them.
class KCloudClient::Connection
{
public:
    explicit Connection(KCloudClient* client)
        : socket(new QLocalSocket(client))
        , thriftClient(input.protocol(), output.protocol())
        , events(std::make_shared<Events>(client))
    {
    }

    ~Connection()
    {
        // The signals are cut before the abort, so that closing a replaced socket does not call
        // back into the client. The deletion is deferred because this may run inside one of the
        // socket's own signals.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }

    /// Answers every waiting call with ok false.
    void failPending()
    {
        while (!pending.empty()) {
            // The entry leaves the queue before it runs, so nothing that it sets off can run it a
            // second time.
            const auto receive = std::move(pending.front());
            pending.pop_front();
            receive(nullptr);
        }
    }

    QLocalSocket* socket;
    qor::cloud::KFrameReader reader;
    qor::cloud::KThriftOutput output;
    qor::cloud::KThriftInput input;
    // Writes requests to `output` and reads replies from `input`, so both must be declared before
    // it.
    QorCloudClient thriftClient;
    qor::lumo::QorCloudEventsProcessor events;
    qor::cloud::KThriftOutput discarded; // a one-way message has no reply, but the processor wants somewhere to write
    /// Each reads its reply from the client given, or fails when given none.
    std::deque<std::function<void(QorCloudClient*)>> pending;
    // Set once the service has accepted the join, which is later than the socket being connected.
    bool joined = false;
    std::chrono::milliseconds retryDelay = kFirstRetry;
};

KCloudClient::KCloudClient(QObject* parent)
    : QObject(parent)
{
}

KCloudClient::~KCloudClient()
{
    // Waiting replies are dropped here without being called.
    if (m_connection)
        m_connection->pending.clear();
}

void KCloudClient::connectTo(const QString& folder, const qor::lumo::DeviceHello& hello)
{
    m_folder = folder;
    m_hello = hello;
    tryToConnect();
}

bool KCloudClient::isConnected() const
{
    // Looks at the socket alone, so it is already true while the join is unanswered. The join
    // depends on this, as it is sent through call() like the others.
    return m_connection && m_connection->socket->state() == QLocalSocket::ConnectedState;
}

void KCloudClient::setUserId(const QString& userId)
{
    const std::string user = userId.toStdString();
    if (m_hello.role != qor::lumo::ClientRole::Shell || user == m_hello.userId)
        return;
    // Stored before the connection is checked: without a connection nothing is sent, and the next
    // join carries the new user.
    m_hello.userId = user;
    if (!isConnected())
        return;
    // The caller gets no answer, yet a receiver is still queued. It has to consume the service's
    // reply, or every later reply would go to the wrong call.
    call<qor::lumo::LumoIpcResult>([&](QorCloudClient& client) { client.send_signIn(user); },
                                   [](QorCloudClient& client, auto& result) { client.recv_signIn(result); }, {});
}

void KCloudClient::lumoIpcCall(const qor::lumo::LumoIpcArg& argument, Reply<qor::lumo::LumoIpcResult> reply)
{
    call<qor::lumo::LumoIpcResult>([&](QorCloudClient& client) { client.send_lumoIpcCall(argument); },
                                   [](QorCloudClient& client, auto& result) { client.recv_lumoIpcCall(result); },
                                   std::move(reply));
}

void KCloudClient::getStorageInfo(const qor::lumo::GetStorageInfoArg& argument,
                                  Reply<qor::lumo::GetStorageInfoResult> reply)
{
    call<qor::lumo::GetStorageInfoResult>(
        [&](QorCloudClient& client) { client.send_getStorageInfo(argument); },
        [](QorCloudClient& client, auto& result) { client.recv_getStorageInfo(result); }, std::move(reply));
}

void KCloudClient::getCloudFileInfo(const qor::lumo::GetCloudFileInfoArg& argument,
                                    Reply<qor::lumo::GetCloudFileInfoResult> reply)
{
    call<qor::lumo::GetCloudFileInfoResult>(
        [&](QorCloudClient& client) { client.send_getCloudFileInfo(argument); },
        [](QorCloudClient& client, auto& result) { client.recv_getCloudFileInfo(result); }, std::move(reply));
}

void KCloudClient::notifyAllClientActionsMap(const qor::lumo::NotifyActionsMapArg& argument,
                                             Reply<qor::lumo::LumoIpcResult> reply)
{
    call<qor::lumo::LumoIpcResult>(
        [&](QorCloudClient& client) { client.send_notifyAllClientActionsMap(argument); },
        [](QorCloudClient& client, auto& result) { client.recv_notifyAllClientActionsMap(result); }, std::move(reply));
}

void KCloudClient::rpcCall(const std::string& name, const std::vector<std::string>& arguments,
                           Reply<std::map<std::string, std::string>> reply)
{
    call<std::map<std::string, std::string>>([&](QorCloudClient& client) { client.send_rpcCall(name, arguments); },
                                             [](QorCloudClient& client, auto& result) { client.recv_rpcCall(result); },
                                             std::move(reply));
}

// Sends one request and queues the receiver of its answer. `send` only fills the output buffer and
// `receive` later decodes from the input buffer. A call that cannot be sent queues nothing, since
// no reply will come for it.
template<class Result, class Send, class Receive>
void KCloudClient::call(Send send, Receive receive, Reply<Result> reply)
{
    if (!isConnected())
        return failLater(std::move(reply));
    QByteArray frames;
    try {
        send(m_connection->thriftClient);
        frames = m_connection->output.takeFrames();
    } catch (const TException&) {
        // Throws away what was written before the failure, so that it does not end up in front of
        // the next call's frame.
        m_connection->output.takeFrames();
        return failLater(std::move(reply));
    }
    // The service would take a frame beyond the limit for an attack and drop the connection.
    if (frames.size() > qor::cloud::kMaxFrameSize)
        return failLater(std::move(reply));

    m_connection->socket->write(frames);
    // With calls A and B sent in that order, the first reply runs A's receiver and the second B's.
    // A null client means that the connection was lost.
    m_connection->pending.push_back([receive, reply = std::move(reply)](QorCloudClient* replies) {
        Result result;
        bool ok = false;
        if (replies) {
            try {
                receive(*replies, result);
                ok = true;
            } catch (const TException&) {
                // Decoding may have filled part of the result; the caller gets an empty one with
                // ok false. The exception stops here, so a failed reply costs this call only and
                // not the connection.
                result = Result();
            }
        }
        if (reply)
            reply(ok, result);
    });
}

template<class Result>
void KCloudClient::failLater(Reply<Result> reply)
{
    if (reply)
        QTimer::singleShot(0, this, [reply = std::move(reply)] { reply(false, Result()); });
}

void KCloudClient::tryToConnect()
{
    // Also makes a retry timer harmless that fires after another attempt has already connected.
    if (m_folder.isEmpty() || isConnected())
        return;
    // Each attempt gets a new connection object, so the delay reached so far is carried over;
    // otherwise the wait would never grow.
    const auto retryDelay = m_connection ? m_connection->retryDelay : kFirstRetry;
    m_connection = std::make_unique<Connection>(this);
    m_connection->retryDelay = retryDelay;
    QLocalSocket* socket = m_connection->socket;
    connect(socket, &QLocalSocket::connected, this, &KCloudClient::onSocketConnected);
    connect(socket, &QLocalSocket::disconnected, this, &KCloudClient::onSocketGone);
    connect(socket, &QLocalSocket::errorOccurred, this, &KCloudClient::onSocketGone);
    connect(socket, &QLocalSocket::readyRead, this, &KCloudClient::onReadyRead);
    // Comes last because the socket may report success or failure during this call, and the slots
    // need m_connection and the signal connections in place.
    socket->connectToServer(KCloudFolder::socketPath(m_folder));
}

void KCloudClient::onSocketConnected()
{
    join();
}

void KCloudClient::join()
{
    const QPointer<KCloudClient> self(this);
    call<qor::lumo::Welcome>([&](QorCloudClient& client) { client.send_join(m_hello); },
                             [](QorCloudClient& client, auto& welcome) { client.recv_join(welcome); },
                             [this, self](bool ok, const qor::lumo::Welcome& welcome) {
                                 if (!self || !m_connection)
                                     return;
                                 // A refused join is treated like a lost connection: the abort
                                 // leads to onSocketGone(), which plans the next attempt. If the
                                 // loss itself failed this call, that slot is already running and
                                 // does so.
                                 if (!ok || welcome.state != 0) {
                                     m_connection->socket->abort();
                                     return;
                                 }
                                 m_connection->joined = true;
                                 // Reset on an accepted join, not on a mere socket connection, so
                                 // a service that keeps refusing is asked at growing intervals.
                                 m_connection->retryDelay = kFirstRetry;
                                 emit connected();
                             });
}

void KCloudClient::onSocketGone()
{
    // Ignores a late signal from a socket that has since been replaced.
    if (!m_connection || m_connection->socket != sender())
        return;
    // Remembered before the flag is cleared: disconnected() is emitted only to match an earlier
    // connected(), while an attempt that never joined ends silently in a retry.
    const bool wasJoined = m_connection->joined;
    m_connection->joined = false;
    // Drop the socket's signals first: it says both "error" and "disconnected" for one loss.
    m_connection->socket->disconnect(this);
    // Reply callbacks and slots of disconnected() may delete this client, so the guard is checked
    // after each of them.
    const QPointer<KCloudClient> self(this);
    m_connection->failPending();
    if (!self)
        return;
    if (wasJoined)
        emit disconnected();
    if (self)
        scheduleRetry();
}

void KCloudClient::scheduleRetry()
{
    const auto delay = m_connection->retryDelay;
    // The waits run 100, 200, 400, 800 and then 1000 ms, as 1600 is cut to the limit.
    m_connection->retryDelay = std::min(delay * 2, std::chrono::milliseconds(kLongestRetry));
    QTimer::singleShot(delay, this, &KCloudClient::tryToConnect);
}

void KCloudClient::onReadyRead()
{
    if (!m_connection || m_connection->socket != sender())
        return;
    const QPointer<KCloudClient> self(this);
    Connection* connection = m_connection.get();
    connection->reader.append(connection->socket->readAll());
    // One read may bring several messages, so the loop goes on until the reader has no further one
    // to give.
    while (const auto message = connection->reader.next()) {
        try {
            connection->input.reset(*message);
            // The type is only peeked at, because the processor or the receiver reads the message
            // again from its start.
            const TMessageType type = connection->input.peekType();
            if (type == apache::thrift::protocol::T_ONEWAY) {
                connection->events.process(connection->input.protocol(), connection->discarded.protocol(), nullptr);
                connection->discarded.takeFrames();
            } else if ((type == apache::thrift::protocol::T_REPLY || type == apache::thrift::protocol::T_EXCEPTION)
                       && !connection->pending.empty()) {
                // Taken off the queue before it runs: a refused join aborts the socket from inside
                // its receiver, and the failPending() that follows must not find it again.
                const auto receive = std::move(connection->pending.front());
                connection->pending.pop_front();
                receive(&connection->thriftClient);
            } else {
                // A reply that no call waits for, or a message of another type, means that the
                // order can no longer be relied on, so the connection is given up.
                connection->socket->abort();
                return;
            }
        } catch (const TException&) {
            connection->socket->abort();
            return;
        }
        // A reply or a broadcast may have ended this client or its connection.
        if (!self || m_connection.get() != connection || !connection->socket->isOpen())
            return;
    }
    // The loop also ends when the reader can make no sense of the stream; no later data would
    // help, so the socket is closed and the usual retry follows.
    if (connection->reader.isBroken())
        connection->socket->abort();
}
