#pragma once

#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Binds a further connection to a session the client already holds. Presenting the session's
/// 32-byte id is the whole proof, so the id is never logged.
class InitConnectionRequestHandler : public RequestHandler
{
public:
    explicit InitConnectionRequestHandler(
        const client_server_protocol::InitConnectionRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::InitConnectionRequest m_request;
};

} // namespace network_message_processor_impl
