#pragma once

#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores a user's picture as the client sent it, or removes it when the bytes are empty.
/// The observers learn of the change from the engine's event.
class SetUserPictureRequestHandler : public RequestHandler
{
public:
    explicit SetUserPictureRequestHandler(
        const client_server_protocol::SetUserPictureRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserPictureRequest m_request;
};

} // namespace network_message_processor_impl
