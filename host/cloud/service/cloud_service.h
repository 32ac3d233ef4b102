#pragma once

#include "cloud/qor_cloud_types.h"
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
#include <vector>

class KActionsMapRelay;
class KClientSession;
class KCloudFiles;
class KLabelHub;
class KSoftBus;
class QLocalServer;

/// The arguments of a "lumoIpcCall", by name, in UTF-8.
using KLumoArguments = std::map<std::string, std::string>;
/// One method of "lumoIpcCall": what it answers the client that calls it.
using KLumoMethod = std::function<qor::lumo::LumoIpcResult(KClientSession& caller, const KLumoArguments& arguments)>;
/// One call of the list of texts; its answer stands under the empty key.
using KTextListMethod =
    std::function<std::map<std::string, std::string>(KClientSession& caller, const std::vector<std::string>& texts)>;

/// The `state` of a failed reply, as the service gives it.
enum KLumoState : int {
    kLumoSuccess = 0,
    kLumoBadArguments = 2,  ///< the call's arguments cannot be read
    kLumoUnknownMethod = 3, ///< the service offers no such method
    kLumoRefused = 4,       ///< this client may not make the call
    kLumoNoTarget = 5,      ///< no device that the call names is online
    kLumoNoSuchFile = 6,    ///< the user has no cloud file of that id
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
    KLabelHub& labels() { return *m_labels; }
    KCloudFiles& files() { return *m_files; }
    /// The service's own folder.
    const QString& folder() const { return m_folder; }

    /// Serves the "lumoIpcCall" method `name` from now on, in place of any earlier one of that name. Each part of the
    /// service adds its own methods when it is made.
    void addMethod(const std::string& name, KLumoMethod method);
    void addTextListMethod(const std::string& name, KTextListMethod method);
    /// Answers a "lumoIpcCall": `kLumoUnknownMethod` for a method that nobody serves.
    qor::lumo::LumoIpcResult callMethod(KClientSession& caller, const qor::lumo::LumoIpcArg& argument);
    /// Answers a call of a list of texts: an empty map for a name that nobody serves.
    std::map<std::string, std::string> callTextListMethod(KClientSession& caller, const std::string& name,
                                                          const std::vector<std::string>& texts);

    /// The user that the device is signed in as: its latest shell's; empty when nobody is or it has no shell.
    QString userOf(const QString& deviceId) const;
    /// The connections of the device.
    QList<KClientSession*> sessionsOf(const QString& deviceId) const;
    /// The connections of every device that is signed in as `userId`, and of `alsoDevice`, each once.
    QList<KClientSession*> audienceOf(const QString& userId, const QString& alsoDevice = {}) const;
    /// The shells of the device: where the suite runs and broadcasts for people go.
    QList<KClientSession*> shellsOf(const QString& deviceId) const;
    /// The devices that are signed in as `userId` now.
    QStringList devicesSignedInAs(const QString& userId) const;

    /// A new id for a task, message or search; never 0, never the same twice in the life of the service.
    quint64 nextId() { return ++m_lastId; }

    /// Runs `action` once the reply to the call being served has gone out: what a call causes reaches its own
    /// client after its reply.
    void afterReply(const std::function<void()>& action);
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
    // Before the parts of the service, which add their methods when they are made.
    std::map<std::string, KLumoMethod> m_methods;
    std::map<std::string, KTextListMethod> m_textListMethods;
    std::unique_ptr<KSoftBus> m_bus;
    std::unique_ptr<KActionsMapRelay> m_actionsMaps;
    std::unique_ptr<KLabelHub> m_labels;
    std::unique_ptr<KCloudFiles> m_files;
    QList<KClientSession*> m_sessions;
    /// The user each device was last known to be signed in as.
    QHash<QString, QString> m_deviceUsers;
    QList<std::function<void()>> m_afterReply;
    QTimer m_idleTimer;
    quint64 m_lastId = 0;
};
