/*
 * Picks the receivers of an actions map and hands it to each one's session: a client's map waits
 * until that client has its reply, a map of the service goes out at once.
 */
#include "cloud/service/actions_map.h"

#include "cloud/service/client_session.h"
#include "cloud/service/cloud_service.h"

#include <QPointer>

KActionsMapRelay::KActionsMapRelay(KCloudService& service)
    : m_service(service)
{
}

qor::lumo::LumoIpcResult KActionsMapRelay::notifyAll(KClientSession& sender,
                                                     const qor::lumo::NotifyActionsMapArg& argument)
{
    const QString& device = sender.deviceId();
    // The pointers are guarded because a session may be deleted before the delayed sending runs;
    // it then reads as null and is passed over.
    QList<QPointer<KClientSession>> audience;
    for (KClientSession* session : m_service.audienceOf(m_service.userOf(device), device))
        audience << session;
    // The map reaches everyone after the sender's reply, as everything that a call causes does.
    m_service.afterReply([this, audience, type = argument.nActionType, actions = argument.mapArgs] {
        for (const QPointer<KClientSession>& session : audience) {
            if (session)
                session->sendActionsMap(type, actions);
        }
        m_service.actionsMapSent(type, actions);
    });
    return {};
}

void KActionsMapRelay::sendToEveryone(int actionType, const Actions& actions)
{
    for (KClientSession* session : m_service.joinedSessions())
        session->sendActionsMap(actionType, actions);
}
