#pragma once

#include "client_server_protocol/src/user/update/SetUserNameRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Renames a user to a name no user has yet; the user's sessions end shortly after.
class SetUserNameRequestHandler : public RequestHandler
{
public:
    explicit SetUserNameRequestHandler(const client_server_protocol::SetUserNameRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserNameRequest m_request;
};

} // namespace network_message_processor_impl
