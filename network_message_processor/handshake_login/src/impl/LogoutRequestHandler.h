#pragma once

#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Ends the requester's session on a later turn of the event loop. The session's end closes
/// every connection bound to it once what was queued for them, this answer included, is written.
class LogoutRequestHandler : public RequestHandler
{
public:
    explicit LogoutRequestHandler(const client_server_protocol::LogoutRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::LogoutRequest m_request;
};

} // namespace network_message_processor_impl
