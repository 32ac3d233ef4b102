#pragma once

#include "softbus/business/cloud_call.h"
#include "softbus/business/communicator.h"

#include "cloud/lumo_types.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

namespace SoftBus::Business {

using qor::lumo::LumoIpcResult;

/// The device bus through the cloud service, for when the bus's core library is not in this process. A request is
/// one cloud-service call whose reply says whether it was taken (and a send's task id); every later reply and
/// notice comes as a "SoftBusEvent" broadcast. Lives on the GUI thread, and so do its callbacks.
class KCommunicatorIpc : public QObject, public IKCommunicator
{
    Q_OBJECT

public:
    /// `afterReconnect` runs when a new connection to the service has made this channel drop every callback; the
    /// communicator proxy subscribes again there.
    explicit KCommunicatorIpc(std::function<void()> afterReconnect);
    ~KCommunicatorIpc() override;

    int send(const CommunicationContent& content, ContentCallback callback) override;
    int listenMessage(const Operation& operation, ContentCallback callback) override;

    /// Calls the service's "requestSoftBusCommunicator" with "__method__" `name`; the reply reaches "ipc_" + name.
    /// Answers the request id, empty when not sent.
    QString request(const QString& name, CloudArguments arguments);

public slots:
    void ipc_send(bool ok, const QString& requestId, LumoIpcResult result);
    void ipc_listenMessage(bool ok, const QString& requestId, const LumoIpcResult& result);
    void reRegisterListen();
    void onNotifyBroadcast(const QString& text);

private:
    using SharedCallback = std::shared_ptr<const ContentCallback>;

    void deliverReply(const QString& envelope, int code);
    void deliverNotice(const QString& envelope, const QString& action, int code);

    const std::function<void()> m_afterReconnect;
    QMap<QString, ContentCallback> pendingSends;
    QMap<QString, std::pair<Operation, ContentCallback>> pendingListens;
    QMap<qint64, ContentCallback> sendCallbacks;
    QMap<Operation, QList<SharedCallback>> operationListeners;
};

} // namespace SoftBus::Business
