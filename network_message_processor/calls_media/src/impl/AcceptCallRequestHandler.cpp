/*
 * Turns one acceptance into a reply for the requesting connection and a single event shared by the
 * connections of two users. Both membership checks run before the event is built, so a refused
 * acceptance notifies nobody and only its sender gets the error text. Each reply carries the id of
 * the stored request.
 */
#include "network_message_processor/calls_media/src/impl/AcceptCallRequestHandler.h"

#include "client_server_protocol/src/call/CallAcceptedEvent.h"
#include "network_message_processor/calls_media/src/impl/RoomMembership.h"
#include "server/src/ConnectionSelector.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AcceptCallRequestHandler::AcceptCallRequestHandler(const AcceptCallRequest& request)
    : m_request(request)
{ }

Response* AcceptCallRequestHandler::handle()
{
    const qint64 roomId = m_request.roomId();
    const qint64 callerUserId = m_request.callerUserId();
    if (!RoomMembership::isMember(server(), userId(), roomId)) {
        return new AcceptCallResponse(
            m_request.requestId(), ResponseError(RoomMembership::requesterIsNotAMemberText()));
    }
    // Without call state, the caller's membership is what ties the acceptance to a call that
    // can exist in this room.
    if (!RoomMembership::isMember(server(), callerUserId, roomId)) {
        return new AcceptCallResponse(m_request.requestId(),
            ResponseError(QStringLiteral("The caller is not a member of this room")));
    }
    const CallAcceptedEvent event(roomId, userId(), callerUserId);
    const ConnectionSelector selector(server());
    selector.connectionsByUserId(callerUserId).sendToAll(event);
    TcpConnectionList calleeConnections = selector.connectionsByUserId(userId());
    // The accepting connection gets the returned response instead of the event. If the callee is
    // connected as A, B and C and accepts on B, only A and C remain in the list.
    calleeConnections.removeAll(findRequesterConnection());
    calleeConnections.sendToAll(event);
    return new AcceptCallResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
