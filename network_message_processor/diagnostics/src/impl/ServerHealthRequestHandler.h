#pragma once

#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The server's health sample (taken at most once per second by the probe), its version, the
/// protocol versions it speaks, its uptime and its connection and session counts.
/// Administrators only.
class ServerHealthRequestHandler : public RequestHandler
{
public:
    /// The one protocol version this server speaks, reported as both minimum and maximum.
    static constexpr qint16 ProtocolVersion = 21;

    explicit ServerHealthRequestHandler(const client_server_protocol::ServerHealthRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ServerHealthRequest m_request;
};

} // namespace network_message_processor_impl
