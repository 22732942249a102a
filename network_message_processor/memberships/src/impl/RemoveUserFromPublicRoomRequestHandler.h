/*
 * Declares the handler that deletes a membership after checking that it exists.
 */
#pragma once

#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Ends a user's membership of a public room.
class RemoveUserFromPublicRoomRequestHandler : public RequestHandler
{
public:
    explicit RemoveUserFromPublicRoomRequestHandler(
        const client_server_protocol::RemoveUserFromPublicRoomRequest& request);

    // Returns an error response for a user who is not in the room, and the engine's delete is then
    // not called.
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RemoveUserFromPublicRoomRequest m_request;
};

} // namespace network_message_processor_impl
