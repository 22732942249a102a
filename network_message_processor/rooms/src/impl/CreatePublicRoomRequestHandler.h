#pragma once

#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates a public room under the trimmed name with the requester as its only member and
/// moderator, and answers the id read back from the engine (-1 with an error when refused).
class CreatePublicRoomRequestHandler : public RequestHandler
{
public:
    explicit CreatePublicRoomRequestHandler(
        const client_server_protocol::CreatePublicRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::CreatePublicRoomRequest m_request;
};

} // namespace network_message_processor_impl
