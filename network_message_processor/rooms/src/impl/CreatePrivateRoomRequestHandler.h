#pragma once

#include "client_server_protocol/src/room/CreatePrivateRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Opens the private room of the requester and another user: creates it when the two have none,
/// or brings an archived one back for the requester with all of the requester's flags reset.
class CreatePrivateRoomRequestHandler : public RequestHandler
{
public:
    explicit CreatePrivateRoomRequestHandler(
        const client_server_protocol::CreatePrivateRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::CreatePrivateRoomRequest m_request;
};

} // namespace network_message_processor_impl
