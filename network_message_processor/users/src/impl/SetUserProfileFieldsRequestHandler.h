#pragma once

#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Replaces a user's profile fields, keeping permissions and account flags as stored.
class SetUserProfileFieldsRequestHandler : public RequestHandler
{
public:
    explicit SetUserProfileFieldsRequestHandler(
        const client_server_protocol::SetUserProfileFieldsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserProfileFieldsRequest m_request;
};

} // namespace network_message_processor_impl
