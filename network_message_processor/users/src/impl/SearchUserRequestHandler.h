#pragma once

#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Finds at most 10 users by a phrase in their names, without password hashes, and without
/// other users' personal details for a requester who may not see them.
class SearchUserRequestHandler : public RequestHandler
{
public:
    explicit SearchUserRequestHandler(const client_server_protocol::SearchUserRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SearchUserRequest m_request;
};

} // namespace network_message_processor_impl
