/*
 * Turns a nudge into push notifications: the sessions of the room are fetched from the pool,
 * narrowed to the named users with a device token, and handed one by one to the server's push
 * sender with their own delivery context. The work goes by session, so a user with two such
 * sessions gets two pushes.
 */
#include "network_message_processor/presence/src/impl/NudgePushNotificationSender.h"

#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

NudgePushNotificationSender::NudgePushNotificationSender(OrlimoServer* server)
    : m_server(server)
{ }

void NudgePushNotificationSender::sendNudgeNotification(
    qint64 roomId, qint64 senderUserId, const FlatSet<qint64>& userIds) const
{
    for (const UserSession* session : userSessionsByRoomId(roomId)) {
        if (!session->clientDeviceToken().isEmpty() && userIds.contains(session->userId())) {
            sendNudgeNotification(roomId, senderUserId, session);
        }
    }
}

// Checks neither token nor membership; a direct caller must choose the session.
void NudgePushNotificationSender::sendNudgeNotification(
    qint64 roomId, qint64 senderUserId, const UserSession* session) const
{
    m_server->pushNotificationSender()->sendNudgePushNotification(
        senderUserId, roomId, session->pushDeliveryContext());
}

QList<UserSession*> NudgePushNotificationSender::userSessionsByRoomId(qint64 roomId) const
{
    return m_server->userSessionPool()->userSessionsByRoomIds(FlatSet<qint64> { roomId });
}

} // namespace network_message_processor_impl
