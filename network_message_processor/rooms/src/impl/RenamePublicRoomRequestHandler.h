#pragma once

#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Renames a public room to the name exactly as sent.
class RenamePublicRoomRequestHandler : public RequestHandler
{
public:
    explicit RenamePublicRoomRequestHandler(
        const client_server_protocol::RenamePublicRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RenamePublicRoomRequest m_request;
};

} // namespace network_message_processor_impl
