#pragma once

#include "cloud/qor_cloud_types.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class KCloudService;
class QLocalSocket;

/// One connection to the service: it reads the client's calls, answers each in order and carries the service's
/// broadcasts to the client. It ends the connection at the first frame that breaks the protocol.
class KClientSession : public QObject
{
    Q_OBJECT

public:
    using Operation = std::pair<int, int>;

    KClientSession(QLocalSocket* socket, KCloudService& service);
    ~KClientSession() override;

    bool isJoined() const { return m_joined; }
    qor::lumo::ClientRole::type role() const { return m_role; }
    const QString& deviceId() const { return m_deviceId; }
    /// A shell's signed-in user; empty for a companion and for a shell that nobody is signed in on.
    const QString& userId() const { return m_userId; }

    /// Device-bus notices of these operations reach this client.
    void subscribe(const Operation& operation) { m_subscriptions.insert(operation); }
    bool isSubscribed(const Operation& operation) const { return m_subscriptions.contains(operation); }

    void sendBroadcast(const QString& text);
    void sendCloudSetting(const QString& key, const QString& value);
    void sendActionsMap(int actionType, const std::map<std::string, std::string>& actions);
    void sendRecentFileStates(const std::vector<qor::lumo::CloudItem>& items);
    /// A call of this client asked for a window that the service does not have.
    void sendWindowRequest(const QString& name);
    /// Another device of the user logged this one out.
    void sendLoggedOut();

    /// Ends the connection; the session is deleted later.
    void drop(const char* reason);

signals:
    void gone(KClientSession* session);

private:
    class Handler;
    struct Protocol;

    void onReadyRead();
    bool process(const QByteArray& message);
    void write(const QByteArray& frames);

    QLocalSocket* m_socket;
    KCloudService& m_service;
    std::unique_ptr<Protocol> m_protocol;
    bool m_joined = false;
    bool m_dropped = false;
    qor::lumo::ClientRole::type m_role = qor::lumo::ClientRole::Companion;
    QString m_deviceId;
    QString m_userId;
    QSet<Operation> m_subscriptions;
};
