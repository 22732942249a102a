#pragma once

#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The asked-for rooms that the requester is a member of, with all their memberships; in
/// ascending id for as long as they fit one answer.
class RoomsByRoomIdsRequestHandler : public RequestHandler
{
public:
    explicit RoomsByRoomIdsRequestHandler(
        const client_server_protocol::RoomsByRoomIdsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RoomsByRoomIdsRequest m_request;
};

} // namespace network_message_processor_impl
