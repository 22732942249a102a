/*
 * Passes a viewer's need for a key frame on to the screen publisher. The requester's membership is
 * checked first, then the event goes to the connections found for the publisher's user id, and the
 * requester gets a response without an error.
 */
#include "network_message_processor/calls_media/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.h"

#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredEvent.h"
#include "network_message_processor/calls_media/src/impl/RoomMembership.h"
#include "server/src/ConnectionSelector.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

KeyFrameForScreenSharingRequiredRequestHandler::KeyFrameForScreenSharingRequiredRequestHandler(
    const KeyFrameForScreenSharingRequiredRequest& request)
    : m_request(request)
{ }

Response* KeyFrameForScreenSharingRequiredRequestHandler::handle()
{
    if (!RoomMembership::isMember(server(), userId(), m_request.roomId())) {
        return new KeyFrameForScreenSharingRequiredResponse(
            m_request.requestId(), ResponseError(RoomMembership::requesterIsNotAMemberText()));
    }
    // The event carries just the room id, so the publisher does not learn who asked. The reply
    // confirms the relay, not that a key frame will follow.
    ConnectionSelector(server())
        .connectionsByUserId(m_request.screenPublisherUserId())
        .sendToAll(KeyFrameForScreenSharingRequiredEvent(m_request.roomId()));
    return new KeyFrameForScreenSharingRequiredResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
