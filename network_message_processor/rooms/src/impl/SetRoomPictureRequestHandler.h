#pragma once

#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sets a room's picture, or removes it when the picture data is empty.
class SetRoomPictureRequestHandler : public RequestHandler
{
public:
    explicit SetRoomPictureRequestHandler(
        const client_server_protocol::SetRoomPictureRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetRoomPictureRequest m_request;
};

} // namespace network_message_processor_impl
