#pragma once

#include "cloud/qor_cloud_types.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// One connection of this device to the cloud service, on the thread that owns it. It joins at every connection,
/// keeps trying to connect while it has none, and answers every call exactly once, never before the call has
/// returned: with the service's reply, or with ok false when the call could not be sent or its connection was lost.
class KCloudClient : public QObject
{
    Q_OBJECT

public:
    template<class Result>
    using Reply = std::function<void(bool ok, const Result& result)>;

    explicit KCloudClient(QObject* parent = nullptr);
    ~KCloudClient() override;

    /// Connects to the service in `folder` now, and again whenever the connection is lost, and joins as `hello`
    /// says: a `Shell` client signs its device in and out, a `Companion` shares the sign-in of its device's shell.
    void connectTo(const QString& folder, const qor::lumo::DeviceHello& hello);
    /// Joined: calls are sent from now on.
    bool isConnected() const;

    /// The signed-in user (empty: nobody), told to the service now and at each join. A shell's only.
    void setUserId(const QString& userId);

    void lumoIpcCall(const qor::lumo::LumoIpcArg& argument, Reply<qor::lumo::LumoIpcResult> reply);
    void getStorageInfo(const qor::lumo::GetStorageInfoArg& argument, Reply<qor::lumo::GetStorageInfoResult> reply);
    void getCloudFileInfo(const qor::lumo::GetCloudFileInfoArg& argument,
                          Reply<qor::lumo::GetCloudFileInfoResult> reply);
    void notifyAllClientActionsMap(const qor::lumo::NotifyActionsMapArg& argument,
                                   Reply<qor::lumo::LumoIpcResult> reply);
    /// A call that takes a list of texts; its answer stands under the empty key.
    void rpcCall(const std::string& name, const std::vector<std::string>& arguments,
                 Reply<std::map<std::string, std::string>> reply);

signals:
    /// The service took this connection in. Always from the event loop.
    void connected();
    /// The connection is lost; the calls that waited have been answered with ok false.
    void disconnected();
    void broadcastReceived(const QString& text);
    /// The cloud changed a setting of this device (a key of the cloud settings and its value).
    void cloudSettingChanged(const QString& key, const QString& value);
    /// An actions map for every client (`actionType` says whose).
    void actionsMapReceived(int actionType, const QMap<QString, QString>& actions);
    /// Files of this client's uploads changed their cloud state.
    void recentFileStateChanged(const std::vector<qor::lumo::CloudItem>& items);
    /// A call of this client asked for a window of the suite that the service does not have.
    void windowRequested(const QString& name);
    /// Another device of the user logged this device out.
    void loggedOut();

private:
    class Connection;
    class Events;

    template<class Result, class Send, class Receive>
    void call(Send send, Receive receive, Reply<Result> reply);
    template<class Result>
    void failLater(Reply<Result> reply);

    void tryToConnect();
    void onSocketConnected();
    void onSocketGone();
    void onReadyRead();
    void join();
    void scheduleRetry();

    qor::lumo::DeviceHello m_hello;
    QString m_folder;
    std::unique_ptr<Connection> m_connection;
};
