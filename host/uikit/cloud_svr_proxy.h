#pragma once

#include "cloud/lumo_types.h"

#include <QGenericArgument>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class KCloudClient;

namespace accountsdk {
class KAccountSdkProxy;
}

/// The signed-in user as the cloud service knows them.
struct KCloudUserInfo
{
    QString userId;
    /// The user's cache folder.
    QString cachePath;
};

/// What the cloud service tells its clients unasked, and whether it can be reached.
class KLumoEventObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// One broadcast text, "act=broadcast&<key>=<value>...".
    void signal_broadcast(const QString& text);
    /// The connection to the service is made: the first one and each one after a loss.
    void SocketConnected();
    void SocketDisConnected();
    void signal_notifyActionsMapForDovra(const QMap<QString, QString>& actions);
};

/// The suite's way to the cloud service (qor-cloud). Calls are asynchronous: each carries a generated argument
/// struct, names a reply slot of a receiver and returns a request id; the reply reaches that slot exactly once,
/// never before the call has returned, with ok false when the call could not be sent or its connection was lost.
/// The proxy reconnects by itself and tells the service who is signed in. GUI thread only.
class KCloudSvrProxy : public QObject
{
    Q_OBJECT

public:
    /// Follows `account`'s sign-ins.
    explicit KCloudSvrProxy(accountsdk::KAccountSdkProxy* account, QObject* parent = nullptr);
    ~KCloudSvrProxy() override;

    /// Joins the service of `folder` now and again after every loss. Until then, and without a call of this, calls
    /// are answered with ok false.
    void connectToService(const QString& folder);
    bool isConnected() const;

    /// Sends `callName` with the struct that `argument` points to, named by its type ("LumoIpcArg" for
    /// "lumoIpcCall", "GetStorageInfoArg" for "getStorageInfo", "GetCloudFileInfoArg" for "getCloudFileInfo",
    /// "NotifyActionsMapArg" for "notifyAllClientActionsMap"; also with their name space). The struct may go as
    /// soon as this returns. The reply reaches the invokable `replySlot` (a bare name) of `receiver` as (bool ok,
    /// QString requestId, result), the result declared as "LumoIpcResult" or "qor::lumo::LumoIpcResult" (or the
    /// storage and cloud-file results). Returns the request id, unique in the process; empty, and nothing is sent,
    /// when the call and the type do not match. `receiver` may be null.
    virtual QString asyncCall(const QString& callName, QGenericArgument argument, QObject* receiver,
                              const QString& replySlot);
    /// The call of a list of texts ("getFileState"). The reply reaches `replySlot` of `receiver` as (bool ok,
    /// QString requestId, KRpcResponse response), once, queued; an empty request id when `callName` is empty.
    virtual QString asyncCall(const QString& callName, const QStringList& arguments, QObject* receiver,
                              const QString& replySlot);

    /// Never null.
    KLumoEventObject* lumoEventObject() const;

    /// Whether a user is signed in: the application's one account.
    virtual bool isLogined() const;
    /// The signed-in user; false, with empty texts, when nobody is signed in.
    virtual bool getUserInfo(KCloudUserInfo& info) const;
    /// Whether the service answers now.
    virtual bool checkLumoRunning() const;
    /// Asks the shell to start the service when it does not answer; returns at once. `arguments` and `wait` are
    /// the suite's and not read here.
    virtual void startLumoProcess(const QString& arguments, bool wait);
    /// Asks the user to sign in. `reason` 0 is the suite's default; `source` names who asks and goes with the
    /// request as its "src"; `extra` is not read here.
    virtual void login(int reason, const QString& source, const QString& extra);

signals:
    /// At every connection, also the first: the service may have forgotten what it was asked to keep.
    void socketConnected();
    void socketDisconnected();
    /// Someone signed in or out, or another user took the account's place.
    void loginStatusChanged();
    /// Someone asked for the service to be started.
    void lumoStartRequested();
    /// Files uploaded by this process changed their cloud state (3 uploading, 7 failed, 8 uploaded).
    void notifyRecentFileStateChanged(const QVector<qor::lumo::CloudItem>& items);
    /// A call asked the cloud service for a window of the suite that it does not have; `name` names the call.
    void windowRequested(const QString& name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
