#pragma once

#include "cloud/qor_cloud_types.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <json/json.h>
#include <map>
#include <string>
#include <utility>

class KClientSession;
class KCloudService;

/// The device bus of the cloud, reached through "requestSoftBusCommunicator": a request ("send") is answered with
/// its task id at once and with its reply envelope afterwards as a "SoftBusEvent" broadcast; a subscription
/// ("listenMessage") makes the notices of its operation reach the client, once each however often it subscribed.
class KSoftBus
{
public:
    using Operation = std::pair<int, int>;

    explicit KSoftBus(KCloudService& service);

    qor::lumo::LumoIpcResult request(KClientSession& caller, const std::map<std::string, std::string>& arguments);

    /// The user's devices in the bus's form: of that status (0: any) and application (empty: any).
    Json::Value devicesOf(const QString& userId, int status, const QString& appId) const;
    /// Renames the user's device that `identify` names and tells the user's devices. Its id; empty for no such
    /// device or a name that is empty or too long.
    QString rename(const QString& userId, const Json::Value& identify, const QString& name);
    /// The device is one of the user's, listed and not removed.
    bool isDeviceOf(const QString& userId, const QString& deviceId) const;

    /// The device is now signed in as `newUser` (empty: nobody) instead of `oldUser`: both users' devices hear of
    /// it, and so does the device itself.
    void deviceUserChanged(const QString& deviceId, const QString& oldUser, const QString& newUser);

private:
    /// What an operation answers: the bus's code (0 success) and the reply record.
    struct Outcome
    {
        int code = 0;
        Json::Value body;
    };
    /// Who asks: the client and the user its device is signed in as (empty: nobody).
    struct Caller
    {
        KClientSession& session;
        QString userId;
    };
    using Handler = Outcome (KSoftBus::*)(const Caller& caller, const Json::Value& body);
    struct Route
    {
        Handler handler;
        /// Without a signed-in user the operation fails.
        bool needsUser;
    };

    qor::lumo::LumoIpcResult send(KClientSession& caller, const std::string& content);
    qor::lumo::LumoIpcResult listen(KClientSession& caller, const std::string& operation);
    Outcome perform(KClientSession& caller, const Operation& operation, const std::string& body);

    Outcome deviceList(const Caller& caller, const Json::Value& body);
    Outcome deviceInfo(const Caller& caller, const Json::Value& body);
    Outcome deleteDevice(const Caller& caller, const Json::Value& body);
    Outcome appendAbility(const Caller& caller, const Json::Value& body);
    Outcome renameDevice(const Caller& caller, const Json::Value& body);
    Outcome currentDevice(const Caller& caller, const Json::Value& body);
    Outcome isOnline(const Caller& caller, const Json::Value& body);
    Outcome sendMessage(const Caller& caller, const Json::Value& body);
    Outcome discoveryOn(const Caller& caller, const Json::Value& body);
    Outcome discoveryOff(const Caller& caller, const Json::Value& body);
    Outcome switchDiscovery(const Caller& caller, bool on);

    /// The user's device in the bus's form; `userId` empty gives the device as nobody's.
    Json::Value deviceRecord(const QString& userId, const QString& deviceId) const;
    int statusOf(const QString& userId, const QString& deviceId) const;
    /// The device of the caller's user that `identify` names, or an empty text.
    QString findDevice(const QString& userId, const Json::Value& identify) const;

    /// Tells the user's devices (and `alsoDevice`) that the device changed in `keys`.
    void noticeDeviceChange(const QString& userId, const QString& deviceId, const QStringList& keys,
                            const QString& alsoDevice = {});
    void notice(const QList<KClientSession*>& sessions, const Operation& operation, const Json::Value& body);
    /// Sends the reply envelope of a task to the caller once its call has been answered.
    void replyLater(KClientSession& caller, qint64 taskId, const Operation& operation, const Outcome& outcome);
    /// Hands the notices that an operation raised to the service, to follow the operation's own reply.
    void flushNotices();

    KCloudService& m_service;
    std::map<Operation, Route> m_routes;
    QList<std::function<void()>> m_deferred;
};
