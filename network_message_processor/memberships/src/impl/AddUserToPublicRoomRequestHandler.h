#pragma once

#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Adds a user to a public room as a plain member; the permission rule has checked user, room
/// and right. A membership that already exists is left as it is and still answered as a success.
class AddUserToPublicRoomRequestHandler : public RequestHandler
{
public:
    explicit AddUserToPublicRoomRequestHandler(
        const client_server_protocol::AddUserToPublicRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AddUserToPublicRoomRequest m_request;
};

} // namespace network_message_processor_impl
