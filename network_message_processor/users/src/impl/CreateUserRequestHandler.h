#pragma once

#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates one active, non-administrator user from a checked name and password, and answers
/// with the user as stored, without its password hash.
class CreateUserRequestHandler : public RequestHandler
{
public:
    explicit CreateUserRequestHandler(const client_server_protocol::CreateUserRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::CreateUserRequest m_request;
};

} // namespace network_message_processor_impl
