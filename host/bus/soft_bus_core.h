#pragma once

#include "bus/soft_bus_export.h"

#include <QObject>

#include <map>
#include <utility>
#include <vector>

class KCloudClient;

/// The device bus of libmirtalhub on its own thread: requests and subscriptions go to the cloud service as a
/// companion of this device, and replies and notices come back as its "SoftBusEvent" broadcasts. Subscriptions are
/// made again at every connection, so that they outlive the service.
class KSoftBusCore : public QObject
{
    Q_OBJECT

public:
    using Operation = std::pair<int, int>;

    explicit KSoftBusCore(QObject* parent = nullptr);
    ~KSoftBusCore() override;

    void send(const std::string& envelope, SoftBus::Export::Callback callback);
    void listen(const std::string& operation, SoftBus::Export::Callback callback);

private:
    void subscribe(const Operation& operation);
    void onConnected();
    void onDisconnected();
    void onBroadcast(const QString& text);
    void deliverReply(int code, const std::string& envelope);
    void deliverNotice(int code, const std::string& operation, const std::string& envelope);
    /// Calls back once with a code of the library, later.
    void failLater(SoftBus::Export::Callback callback, int code);

    KCloudClient* m_client;
    /// Requests by their task id, until their last reply.
    std::map<long long, SoftBus::Export::Callback> m_requests;
    std::map<Operation, std::vector<SoftBus::Export::Callback>> m_listeners;
};
