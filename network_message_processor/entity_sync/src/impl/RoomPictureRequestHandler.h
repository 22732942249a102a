#pragma once

#include "client_server_protocol/src/room_picture/RoomPictureRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// One room's picture for a member of the room, sent only when the client's copy differs from
/// the stored one. Anyone else hears that there is none.
class RoomPictureRequestHandler : public RequestHandler
{
public:
    explicit RoomPictureRequestHandler(const client_server_protocol::RoomPictureRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RoomPictureRequest m_request;
};

} // namespace network_message_processor_impl
