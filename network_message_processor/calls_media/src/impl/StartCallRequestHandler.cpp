/*
 * Rings the callees of a call and reports to the caller those who cannot be rung. handle() splits
 * the callees into accepted and wrong ones, reports the wrong ones, then takes each accepted user
 * through his sessions. The overload for a user reports him if he has no session; the overload for
 * a session chooses between an event on the open connection and a VoIP push.
 */
#include "network_message_processor/calls_media/src/impl/StartCallRequestHandler.h"

#include "client_server_protocol/src/call/CallEndedEvent.h"
#include "client_server_protocol/src/call/IncomingCallEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

StartCallRequestHandler::StartCallRequestHandler(const StartCallRequest& request)
    : m_request(request)
{ }

Response* StartCallRequestHandler::handle()
{
    // The member ids are fetched once, so all callees are judged against the same membership.
    const FlatSet<qint64> memberIds
        = server()->engine()->userToRoomRelationEngine()->userIdsByRoomId(m_request.roomId());
    FlatSet<qint64> acceptedUserIds;
    FlatSet<qint64> wrongUserIds;
    for (const qint64 calleeUserId : m_request.calleeUserIds()) {
        // Nobody can ring himself.
        if (memberIds.contains(calleeUserId) && calleeUserId != userId())
            acceptedUserIds.insert(calleeUserId);
        else
            wrongUserIds.insert(calleeUserId);
    }
    // Errors go out before anyone is rung. As both sets are sorted, each group is handled in
    // ascending order of user id, whatever order the client used.
    sendCalleeIsWrongErrors(wrongUserIds);
    for (const qint64 calleeUserId : acceptedUserIds)
        sendIncomingCallEvent(calleeUserId);
    return new StartCallResponse(m_request.requestId(), ResponseError());
}

void StartCallRequestHandler::sendCalleeIsWrongErrors(const FlatSet<qint64>& userIds) const
{
    for (const qint64 calleeUserId : userIds) {
        // The callee stands as call ender here, which is how the caller can tell which of his
        // callees the error concerns.
        const CallEndedEvent event(
            m_request.roomId(), calleeUserId, CallEndReason::CalleeIsWrongError, userId());
        sendToRequester(event);
        qDebug().noquote() << "Sent:" << event.toString();
    }
}

void StartCallRequestHandler::sendIncomingCallEvent(qint64 calleeUserId) const
{
    const QList<UserSession*> sessions
        = server()->userSessionPool()->userSessionsByUserId(calleeUserId);
    // Only a user without any session counts as not logged in. One whose sessions all lack a
    // connection is not reported, because those sessions go on to the push path.
    if (sessions.isEmpty()) {
        const CallEndedEvent event(
            m_request.roomId(), calleeUserId, CallEndReason::CalleeIsNotLoggedInError, userId());
        sendToRequester(event);
        qDebug().noquote() << "Sent:" << event.toString();
        return;
    }
    for (UserSession* session : sessions)
        sendIncomingCallEvent(session);
}

void StartCallRequestHandler::sendIncomingCallEvent(UserSession* session) const
{
    TcpConnection* connection
        = ConnectionSelector(server()).findConnectionByUserSessionId(session->userSessionId());
    // A session outlives its connection, so a missing connection means a sleeping or closed client
    // that only a push can reach.
    if (!connection) {
        sendVoIPPushNotification(session);
        return;
    }
    const IncomingCallEvent event(m_request.roomId(), userId());
    connection->sendToClient(event);
    qDebug().noquote() << "Sent:" << event.toString();
}

void StartCallRequestHandler::sendVoIPPushNotification(UserSession* session) const
{
    // Without a token this device cannot be rung; it is logged, the caller is not told, and the
    // callee's other sessions are still tried.
    if (session->voIpDeviceToken().isEmpty()) {
        qCritical() << "voIpDeviceToken is empty";
        return;
    }
    server()->pushNotificationSender()->sendVoIpPushNotification(
        m_request.roomId(), userId(), session->pushDeliveryContext());
    qDebug().noquote() << QStringLiteral("Sent VoIP push to user %1 for incoming call from user "
                                         "%2 in room %3")
                              .arg(session->userId())
                              .arg(userId())
                              .arg(m_request.roomId());
}

} // namespace network_message_processor_impl
