#pragma once

#include "cloud/qor_cloud_types.h"

#include <map>
#include <string>

class KClientSession;
class KCloudService;

/// Passes actions maps on to the clients: those that a client sends with "notifyAllClientActionsMap", to every
/// client of its user and its device, the sender included, and those that the service makes, to every client.
class KActionsMapRelay
{
public:
    using Actions = std::map<std::string, std::string>;

    explicit KActionsMapRelay(KCloudService& service);

    qor::lumo::LumoIpcResult notifyAll(KClientSession& sender, const qor::lumo::NotifyActionsMapArg& argument);
    /// To every client that has joined.
    void sendToEveryone(int actionType, const Actions& actions);

    /// The clients' page notifications of the scan and print bubble, as the player reads them.
    static constexpr int kPageNotifyType = 4;

private:
    KCloudService& m_service;
};
