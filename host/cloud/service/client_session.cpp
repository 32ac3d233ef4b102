/*
 * Turns the bytes of one local socket into Thrift calls and carries replies and events back. The
 * read loop takes whole messages from the frame reader and passes each to the generated processor,
 * which calls the handler; the handler fills the result from the service or notes a breach of
 * protocol. Replies and events are serialised in separate buffers but leave through the same write
 * function, so they share one stream and one backlog limit. A client must join before its other
 * calls are answered, and whatever ends the connection goes through drop, which takes effect once.
 */
#include "cloud/service/client_session.h"

#include "cloud/QorCloud.h"
#include "cloud/QorCloudEvents.h"
#include "cloud/service/actions_map.h"
#include "cloud/service/cloud_files.h"
#include "cloud/service/cloud_service.h"
#include "cloud/wire/frame.h"
#include "cloud/wire/thrift_buffers.h"

#include <QLocalSocket>

using apache::thrift::TException;

namespace {

// Counted in UTF-8 bytes as they arrive, so an id with letters outside ASCII reaches the limit
// with fewer than 256 characters.
constexpr int kLongestDeviceId = 256;
// A client that reads nothing while the service writes to it is dropped before it costs much memory.
constexpr qint64 kLongestBacklog = 4 * qor::cloud::kMaxFrameSize;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

template<class Result>
Result failed(int state)
{
    Result result;
    result.state = state;
    return result;
}

} // namespace

/// The calls of one client. A call that breaks the protocol (anything before `join`, a second `join`) marks the
/// session for dropping instead of being answered.
class KClientSession::Handler : public qor::lumo::QorCloudIf
{
public:
    Handler(KClientSession& session, KCloudService& service)
        : m_session(session)
        , m_service(service)
    {
    }

    // Stays true once set. It is read after each call, and the reply of a call that set it is not
    // sent.
    bool brokeProtocol() const { return m_broke; }

    void join(qor::lumo::Welcome& welcome, const qor::lumo::DeviceHello& hello) override
    {
        const bool knownRole =
            hello.role == qor::lumo::ClientRole::Shell || hello.role == qor::lumo::ClientRole::Companion;
        // All checks come before the first change, so a join that is turned away leaves role,
        // device and user as they were.
        if (m_session.m_joined || !knownRole || hello.deviceId.empty() || hello.deviceId.size() > kLongestDeviceId) {
            m_broke = true;
            return;
        }
        m_session.m_joined = true;
        m_session.m_role = hello.role;
        m_session.m_deviceId = fromUtf8(hello.deviceId);
        // Only a shell announces its device to the registry and brings a user. The other fields of
        // a companion's hello are ignored.
        if (hello.role == qor::lumo::ClientRole::Shell) {
            m_session.m_userId = fromUtf8(hello.userId);
            KCloudDeviceRecord announced;
            announced.name = fromUtf8(hello.deviceName);
            announced.appId = fromUtf8(hello.appId);
            announced.osType = fromUtf8(hello.osType);
            announced.osLevel = fromUtf8(hello.osLevel);
            announced.clientVersion = fromUtf8(hello.clientVersion);
            m_service.registry().join(m_session.m_deviceId, announced);
        }
        // Comes after the fields are set, so that the service finds the new role, device and user
        // when it looks at the session.
        m_service.sessionChanged(&m_session);
        welcome.state = kLumoSuccess;
    }

    void signIn(qor::lumo::LumoIpcResult& result, const std::string& userId) override
    {
        if (!joined())
            return;
        // A companion gets an error in its reply here, which is no breach of protocol: the
        // connection stays open.
        if (m_session.m_role != qor::lumo::ClientRole::Shell) {
            result = failed<qor::lumo::LumoIpcResult>(kLumoRefused);
            return;
        }
        m_session.m_userId = fromUtf8(userId);
        m_service.sessionChanged(&m_session);
    }

    void lumoIpcCall(qor::lumo::LumoIpcResult& result, const qor::lumo::LumoIpcArg& argument) override
    {
        if (!joined())
            return;
        result = m_service.callMethod(m_session, argument);
    }

    void getStorageInfo(qor::lumo::GetStorageInfoResult& result, const qor::lumo::GetStorageInfoArg&) override
    {
        if (joined())
            result = m_service.files().storageInfo(m_session);
    }

    void getCloudFileInfo(qor::lumo::GetCloudFileInfoResult& result,
                          const qor::lumo::GetCloudFileInfoArg& argument) override
    {
        if (joined())
            result = m_service.files().fileInfo(m_session, argument);
    }

    void rpcCall(std::map<std::string, std::string>& result, const std::string& name,
                 const std::vector<std::string>& texts) override
    {
        if (joined())
            result = m_service.callTextListMethod(m_session, name, texts);
    }

    void notifyAllClientActionsMap(qor::lumo::LumoIpcResult& result,
                                   const qor::lumo::NotifyActionsMapArg& argument) override
    {
        if (joined())
            result = m_service.actionsMaps().notifyAll(m_session, argument);
    }

private:
    // Asking has an effect: before the join it also marks the session as broken. The calls can
    // therefore just return, since their untouched result is not sent.
    bool joined()
    {
        if (!m_session.m_joined)
            m_broke = true;
        return m_session.m_joined;
    }

    KClientSession& m_session;
    KCloudService& m_service;
    bool m_broke = false;
};

struct KClientSession::Protocol
{
    Protocol(KClientSession& session, KCloudService& service)
        : handler(std::make_shared<Handler>(session, service))
        , processor(handler)
        , eventClient(events.protocol())
    {
    }

    qor::cloud::KFrameReader reader;
    qor::cloud::KThriftInput input;
    qor::cloud::KThriftOutput output;
    // Members are built in the order of their declaration: the processor needs the handler, and
    // the event client needs the protocol of the events buffer. Keep each pair in this order.
    std::shared_ptr<Handler> handler;
    qor::lumo::QorCloudProcessor processor;
    // Separate from the reply buffer, so an event sent during a call goes out at once, ahead of
    // that call's reply. What must follow the reply has to go through the service's afterReply.
    qor::cloud::KThriftOutput events;
    qor::lumo::QorCloudEventsClient eventClient;
};

KClientSession::KClientSession(QLocalSocket* socket, KCloudService& service)
    : QObject(&service)
    , m_socket(socket)
    , m_service(service)
    , m_protocol(std::make_unique<Protocol>(*this, service))
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &KClientSession::onReadyRead);
    // A client that hangs up is an ordinary end, so no reason is given and no warning is logged.
    connect(m_socket, &QLocalSocket::disconnected, this, [this] { drop(nullptr); });
}

// Defined here because the unique pointer can delete Protocol only where that type is complete.
KClientSession::~KClientSession() = default;

// The event client only serialises into the events buffer; the finished frames are then taken out
// and written. The other send functions work the same way, and each does nothing after a drop.
void KClientSession::sendBroadcast(const QString& text)
{
    if (m_dropped)
        return;
    m_protocol->eventClient.broadcast(text.toStdString());
    write(m_protocol->events.takeFrames());
}

void KClientSession::sendCloudSetting(const QString& key, const QString& value)
{
    if (m_dropped)
        return;
    m_protocol->eventClient.cloudSettingChanged(key.toStdString(), value.toStdString());
    write(m_protocol->events.takeFrames());
}

void KClientSession::sendActionsMap(int actionType, const std::map<std::string, std::string>& actions)
{
    if (m_dropped)
        return;
    m_protocol->eventClient.actionsMap(actionType, actions);
    write(m_protocol->events.takeFrames());
}

void KClientSession::sendRecentFileStates(const std::vector<qor::lumo::CloudItem>& items)
{
    if (m_dropped)
        return;
    m_protocol->eventClient.recentFileStateChanged(items);
    write(m_protocol->events.takeFrames());
}

void KClientSession::sendWindowRequest(const QString& name)
{
    if (m_dropped)
        return;
    m_protocol->eventClient.windowRequested(name.toStdString());
    write(m_protocol->events.takeFrames());
}

void KClientSession::sendLoggedOut()
{
    if (m_dropped)
        return;
    m_protocol->eventClient.loggedOut();
    write(m_protocol->events.takeFrames());
}

void KClientSession::drop(const char* reason)
{
    if (m_dropped)
        return;
    // Set before anything else, so that a second drop caused by the steps below returns at once.
    m_dropped = true;
    if (reason)
        qWarning("Dropping a client of device %s: %s", qPrintable(m_deviceId), reason);
    // From here on neither waiting input nor the disconnected signal that abort() causes reaches
    // the session.
    m_socket->disconnect(this);
    m_socket->abort();
    emit gone(this);
    // Deletion must wait for the event loop, because a drop can happen inside a call or a write
    // whose callers still use this object.
    deleteLater();
}

void KClientSession::onReadyRead()
{
    m_protocol->reader.append(m_socket->readAll());
    // Tested again for each message, because a call or the writing of its reply may have dropped
    // the session while more messages wait.
    while (!m_dropped) {
        const auto message = m_protocol->reader.next();
        if (!message)
            break;
        if (!process(*message))
            return drop("it broke the protocol");
        write(m_protocol->output.takeFrames());
        // Told only once the reply is in the socket, and also when writing it has just dropped the
        // session.
        m_service.replySent();
    }
    // Asked after the loop, so the messages that the reader did give out have been answered first.
    if (m_protocol->reader.isBroken())
        drop("its frame is too large");
}

bool KClientSession::process(const QByteArray& message)
{
    try {
        m_protocol->input.reset(message);
        // A one-way, reply or exception message is refused before the processor sees it.
        if (m_protocol->input.peekType() != apache::thrift::protocol::T_CALL)
            return false;
        return m_protocol->processor.process(m_protocol->input.protocol(), m_protocol->output.protocol(), nullptr)
               && !m_protocol->handler->brokeProtocol();
    } catch (const TException&) {
        // Discards what was serialised of the reply before the exception, so that no partial
        // answer stays in the buffer.
        m_protocol->output.takeFrames();
        return false;
    }
}

void KClientSession::write(const QByteArray& frames)
{
    if (m_dropped || frames.isEmpty())
        return;
    m_socket->write(frames);
    // Measures what Qt still holds for the client, the new frames included. The session may thus
    // be dropped when a send function returns.
    if (m_socket->bytesToWrite() > kLongestBacklog)
        drop("it does not read");
}
