#pragma once

#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Gives a user a fresh temporary password that must be changed at the next login and answers
/// it to the administrator; refused while users come from a directory server.
class ForceUserToChangeItsPasswordRequestHandler : public RequestHandler
{
public:
    explicit ForceUserToChangeItsPasswordRequestHandler(
        const client_server_protocol::ForceUserToChangeItsPasswordRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ForceUserToChangeItsPasswordRequest m_request;
};

} // namespace network_message_processor_impl
