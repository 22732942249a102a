#pragma once

#include "client_server_protocol/src/room/ClonePublicRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates a new public room with the members of another and each member's own flags and
/// personal permissions; the room's properties, picture and messages are not copied.
class ClonePublicRoomRequestHandler : public RequestHandler
{
public:
    explicit ClonePublicRoomRequestHandler(
        const client_server_protocol::ClonePublicRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ClonePublicRoomRequest m_request;
};

} // namespace network_message_processor_impl
