#pragma once

#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Lists a user's sessions by their public description (never their ids): the requester's own,
/// or any user's for an active administrator.
class UserSessionInfosRequestHandler : public RequestHandler
{
public:
    explicit UserSessionInfosRequestHandler(
        const client_server_protocol::UserSessionInfosRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UserSessionInfosRequest m_request;
};

} // namespace network_message_processor_impl
