/*
 * Answers an end-call request by checking membership first and only then sending one
 * CallEndedEvent to the room's connections, the requester's own included. No call is looked up, so
 * the event goes out whether or not one was ringing.
 */
#include "network_message_processor/calls_media/src/impl/EndCallRequestHandler.h"

#include "client_server_protocol/src/call/CallEndedEvent.h"
#include "network_message_processor/calls_media/src/impl/RoomMembership.h"
#include "server/src/ConnectionSelector.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

EndCallRequestHandler::EndCallRequestHandler(const EndCallRequest& request)
    : m_request(request)
{ }

Response* EndCallRequestHandler::handle()
{
    const qint64 roomId = m_request.roomId();
    if (!RoomMembership::isMember(server(), userId(), roomId)) {
        return new EndCallResponse(
            m_request.requestId(), ResponseError(RoomMembership::requesterIsNotAMemberText()));
    }
    // The requester is named as the call ender, while the reason and the caller come from the
    // request as given.
    ConnectionSelector(server()).connectionsByRoomId(roomId).sendToAll(
        CallEndedEvent(roomId, userId(), m_request.callEndReason(), m_request.callerUserId()));
    return new EndCallResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
