#pragma once

#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sets a user's password and clears the forced-change flag. Anyone but an active administrator
/// must prove the current password first. The user's sessions end shortly after.
class SetUserPasswordRequestHandler : public RequestHandler
{
public:
    explicit SetUserPasswordRequestHandler(
        const client_server_protocol::SetUserPasswordRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserPasswordRequest m_request;
};

} // namespace network_message_processor_impl
