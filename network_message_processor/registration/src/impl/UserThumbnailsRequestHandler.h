#pragma once

#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The thumbnails of the users asked for: one entry per id, empty for a user without a usable
/// picture and for an unknown id.
class UserThumbnailsRequestHandler : public RequestHandler
{
public:
    explicit UserThumbnailsRequestHandler(
        const client_server_protocol::UserThumbnailsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserThumbnailsRequest m_request;
};

} // namespace network_message_processor_impl
