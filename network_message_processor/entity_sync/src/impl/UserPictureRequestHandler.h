#pragma once

#include "client_server_protocol/src/user_picture/UserPictureRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// One user's picture, sent only when the client's copy differs from the stored one.
class UserPictureRequestHandler : public RequestHandler
{
public:
    explicit UserPictureRequestHandler(const client_server_protocol::UserPictureRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserPictureRequest m_request;
};

} // namespace network_message_processor_impl
