#include "uikit/cloud_svr_proxy.h"

#include "cloud/lumo_types.h"
#include "cloud/wire/cloud_client.h"
#include "cloud/wire/device_identity.h"
#include "runtime/settings.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"

#include <QAtomicInteger>
#include <QMetaMethod>
#include <QPointer>
#include <utility>

namespace {

constexpr auto kNameSpace = "qor::lumo::";

/// Where a reply goes.
struct ReplyTarget
{
    QPointer<QObject> receiver;
    QByteArray slot;
    QString requestId;
};

bool isNamed(const char* given, const char* type)
{
    return given && (qstrcmp(given, type) == 0 || QByteArray(given) == QByteArray(kNameSpace) + type);
}

/// The receiver's invokable method of that name with the parameters (bool, QString, the result type under either
/// of its names); the most derived one when there are several.
QMetaMethod replyMethod(const QObject& receiver, const QByteArray& slot, const char* resultType)
{
    const QMetaObject* meta = receiver.metaObject();
    for (int index = meta->methodCount() - 1; index >= 0; --index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() == QMetaMethod::Signal || method.name() != slot || method.parameterCount() != 3)
            continue;
        const QList<QByteArray> types = method.parameterTypes();
        if (types.at(0) == "bool" && types.at(1) == "QString" && isNamed(types.at(2).constData(), resultType))
            return method;
    }
    return {};
}

template<class Result>
void deliver(const ReplyTarget& target, const char* resultType, bool ok, const Result& result)
{
    if (!target.receiver)
        return;
    const QMetaMethod method = replyMethod(*target.receiver, target.slot, resultType);
    if (!method.isValid()) {
        qWarning("%s has no reply slot %s(bool, QString, %s)", target.receiver->metaObject()->className(),
                 target.slot.constData(), resultType);
        return;
    }
    // Queued: the reply of one call must not run inside the handling of another.
    method.invoke(target.receiver, Qt::QueuedConnection, Q_ARG(bool, ok), Q_ARG(QString, target.requestId),
                  QGenericArgument(resultType, &result));
}

QString nextRequestId()
{
    static QAtomicInteger<quint64> last;
    return QString::number(++last);
}

} // namespace

struct KCloudSvrProxy::Private
{
    accountsdk::KAccountSdkProxy* account;
    KCloudClient* client;
    KLumoEventObject* events;
    /// Who `loginStatusChanged` last spoke of.
    QString signedInUser;

    QString userId() const
    {
        accountsdk::IAccount* current = account ? account->currentAccount() : nullptr;
        return current && current->isLogined() ? current->userId() : QString();
    }

    template<class Argument, class Result>
    QString call(void (KCloudClient::*send)(const Argument&, KCloudClient::Reply<Result>), const void* argument,
                 QObject* receiver, const QString& replySlot, const char* resultType)
    {
        ReplyTarget target{receiver, replySlot.toLatin1(), nextRequestId()};
        (client->*send)(*static_cast<const Argument*>(argument), [target, resultType](bool ok, const Result& result) {
            deliver(target, resultType, ok, result);
        });
        return target.requestId;
    }
};

KCloudSvrProxy::KCloudSvrProxy(accountsdk::KAccountSdkProxy* account, QObject* parent)
    : QObject(parent)
    , d(new Private{account, new KCloudClient(this), new KLumoEventObject(this), {}})
{
    d->signedInUser = d->userId();
    qor::lumo::registerMetaTypes();
    if (account) {
        connect(account, &accountsdk::KAccountSdkProxy::currentAccountChanged, this, [this] {
            const QString userId = d->userId();
            d->client->setUserId(userId);
            if (std::exchange(d->signedInUser, userId) != userId)
                emit loginStatusChanged();
        });
    }
    connect(d->client, &KCloudClient::connected, this, [this] {
        emit socketConnected();
        emit d->events->SocketConnected();
    });
    connect(d->client, &KCloudClient::disconnected, this, [this] {
        emit socketDisconnected();
        emit d->events->SocketDisConnected();
    });
    // Queued, as the replies are: a broadcast that follows a reply on the wire must not overtake it, since it may
    // speak of what the reply has only just named (the device bus's task ids).
    connect(d->client, &KCloudClient::broadcastReceived, d->events, &KLumoEventObject::signal_broadcast,
            Qt::QueuedConnection);
    connect(
        d->client, &KCloudClient::actionsMapReceived, d->events,
        [events = d->events](int, const QMap<QString, QString>& actions) {
            emit events->signal_notifyActionsMapForDovra(actions);
        },
        Qt::QueuedConnection);
    connect(d->client, &KCloudClient::recentFileStateChanged, this,
            [this](const std::vector<qor::lumo::CloudItem>& items) {
                emit notifyRecentFileStateChanged(QVector<qor::lumo::CloudItem>(items.begin(), items.end()));
            });
    connect(d->client, &KCloudClient::windowRequested, this, &KCloudSvrProxy::windowRequested);
    connect(d->client, &KCloudClient::loggedOut, this, [this] {
        if (d->account)
            d->account->signOut();
    });
    connect(d->client, &KCloudClient::cloudSettingChanged, this, [](const QString& key, const QString& value) {
        plx::KQORCloudSettings settings;
        settings.setValue(key, value);
        settings.sync();
    });
}

KCloudSvrProxy::~KCloudSvrProxy() = default;

void KCloudSvrProxy::connectToService(const QString& folder)
{
    d->client->connectTo(folder, KCloudDevice::hello(qor::lumo::ClientRole::Shell, d->userId()));
}

bool KCloudSvrProxy::isConnected() const
{
    return d->client->isConnected();
}

QString KCloudSvrProxy::asyncCall(const QString& callName, QGenericArgument argument, QObject* receiver,
                                  const QString& replySlot)
{
    const char* type = argument.name();
    if (!argument.data()) {
        qWarning("The cloud-service call %s has no argument", qPrintable(callName));
        return {};
    }
    if (callName == QLatin1String("lumoIpcCall") && isNamed(type, "LumoIpcArg"))
        return d->call(&KCloudClient::lumoIpcCall, argument.data(), receiver, replySlot, "LumoIpcResult");
    if (callName == QLatin1String("getStorageInfo") && isNamed(type, "GetStorageInfoArg"))
        return d->call(&KCloudClient::getStorageInfo, argument.data(), receiver, replySlot, "GetStorageInfoResult");
    if (callName == QLatin1String("getCloudFileInfo") && isNamed(type, "GetCloudFileInfoArg"))
        return d->call(&KCloudClient::getCloudFileInfo, argument.data(), receiver, replySlot, "GetCloudFileInfoResult");
    if (callName == QLatin1String("notifyAllClientActionsMap") && isNamed(type, "NotifyActionsMapArg"))
        return d->call(&KCloudClient::notifyAllClientActionsMap, argument.data(), receiver, replySlot, "LumoIpcResult");
    qWarning("The cloud service has no call %s with %s", qPrintable(callName), type ? type : "nothing");
    return {};
}

QString KCloudSvrProxy::asyncCall(const QString& callName, const QStringList& arguments, QObject* receiver,
                                  const QString& replySlot)
{
    if (callName.isEmpty())
        return {};
    std::vector<std::string> texts;
    texts.reserve(size_t(arguments.size()));
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    ReplyTarget target{receiver, replySlot.toLatin1(), nextRequestId()};
    d->client->rpcCall(callName.toStdString(), texts,
                       [target](bool ok, const std::map<std::string, std::string>& answer) {
                           KRpcResponse response;
                           for (const auto& [key, value] : answer)
                               response.insert(QString::fromStdString(key), QString::fromStdString(value));
                           deliver(target, "KRpcResponse", ok, response);
                       });
    return target.requestId;
}

KLumoEventObject* KCloudSvrProxy::lumoEventObject() const
{
    return d->events;
}

bool KCloudSvrProxy::isLogined() const
{
    return !d->userId().isEmpty();
}

bool KCloudSvrProxy::checkLumoRunning() const
{
    return isConnected();
}

void KCloudSvrProxy::startLumoProcess(const QString&, bool)
{
    emit lumoStartRequested();
}

void KCloudSvrProxy::login(int, const QString& source, const QString&)
{
    if (d->account)
        d->account->login({{QStringLiteral("src"), source}});
}

bool KCloudSvrProxy::getUserInfo(KCloudUserInfo& info) const
{
    info.userId = d->userId();
    info.cachePath = KCachePathMaker::getUserCacheFileRootPath(info.userId);
    return !info.userId.isEmpty();
}
