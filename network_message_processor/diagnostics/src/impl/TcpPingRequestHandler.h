#pragma once

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers a client's round-trip probe at once and, for a connection bound to a live session,
/// records the round trip the client measured for its previous probe in that session's figures.
/// Needs no login.
class TcpPingRequestHandler : public RequestHandler
{
public:
    explicit TcpPingRequestHandler(const client_server_protocol::TcpPingRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::TcpPingRequest m_request;
};

} // namespace network_message_processor_impl
