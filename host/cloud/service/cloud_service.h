#pragma once

#include "cloud/service/device_registry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class KActionsMapRelay;
class KClientSession;
class KSoftBus;
class QLocalServer;

/// The `state` of a failed reply, as the service gives it.
enum KLumoState : int {
    kLumoSuccess = 0,
    kLumoBadArguments = 2,  ///< the call's arguments cannot be read
    kLumoUnknownMethod = 3, ///< the service offers no such method
    kLumoRefused = 4,       ///< this client may not make the call
};

/// The cloud of this machine: it joins the shells of one operating-system user, each shell a device, signs devices
/// in and out, and passes messages only between the devices of one user id. It leaves shortly after its last
/// client.
class KCloudService : public QObject
{
    Q_OBJECT

public:
    /// How long the service stays without clients.
    static constexpr std::chrono::milliseconds kIdleTime{2000};

    /// `folder` must be prepared (`KCloudFolder::prepare`).
    explicit KCloudService(const QString& folder, QObject* parent = nullptr);
    ~KCloudService() override;

    /// Takes the folder's socket. False with a reason when another service holds the folder or the socket cannot be
    /// made.
    bool listen(QString* error);

    KDeviceRegistry& registry() { return m_registry; }
    KSoftBus& bus() { return *m_bus; }
    KActionsMapRelay& actionsMaps() { return *m_actionsMaps; }

    /// The user that the device is signed in as: its latest shell's; empty when nobody is or it has no shell.
    QString userOf(const QString& deviceId) const;
    /// The connections of the device.
    QList<KClientSession*> sessionsOf(const QString& deviceId) const;
    /// The connections of every device that is signed in as `userId`, and of `alsoDevice`, each once.
    QList<KClientSession*> audienceOf(const QString& userId, const QString& alsoDevice = {}) const;

    /// A new id for a task, message or search; never 0, never the same twice in the life of the service.
    quint64 nextId() { return ++m_lastId; }

    /// Runs `action` once the reply to the call being served has gone out: what a call causes reaches its own
    /// client after its reply.
    void afterReply(std::function<void()> action);
    /// Runs what `afterReply` collected.
    void replySent();

    /// Every connection that has joined.
    QList<KClientSession*> joinedSessions() const;

    /// A session's identity or sign-in changed.
    void sessionChanged(KClientSession* session);

signals:
    /// The last client has been gone for `kIdleTime`.
    void idle();
    /// A client joined, or its sign-in changed.
    void sessionJoined();
    /// A client's actions map has gone out to its audience.
    void actionsMapSent(int actionType, const std::map<std::string, std::string>& actions);

private:
    void onNewConnection();
    void onSessionGone(KClientSession* session);
    void settleDevice(const QString& deviceId);

    QString m_folder;
    QLocalServer* m_server;
    KDeviceRegistry m_registry;
    std::unique_ptr<KSoftBus> m_bus;
    std::unique_ptr<KActionsMapRelay> m_actionsMaps;
    QList<KClientSession*> m_sessions;
    /// The user each device was last known to be signed in as.
    QHash<QString, QString> m_deviceUsers;
    QList<std::function<void()>> m_afterReply;
    QTimer m_idleTimer;
    quint64 m_lastId = 0;
};
