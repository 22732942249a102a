#pragma once

#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Changes a user's account status; the permission rule has checked the transition.
class SetUserStatusRequestHandler : public RequestHandler
{
public:
    explicit SetUserStatusRequestHandler(
        const client_server_protocol::SetUserStatusRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserStatusRequest m_request;
};

} // namespace network_message_processor_impl
