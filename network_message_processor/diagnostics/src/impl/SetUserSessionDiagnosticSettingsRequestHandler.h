#pragma once

#include "client_server_protocol/src/diagnostics/SetUserSessionDiagnosticSettingsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the echo switches in the requester's own session: the voice echo reaches the UDP
/// relay through the session pool's signal, the screen and video relays read the others from
/// the session. A session gone meanwhile changes nothing; the answer is the same.
class SetUserSessionDiagnosticSettingsRequestHandler : public RequestHandler
{
public:
    explicit SetUserSessionDiagnosticSettingsRequestHandler(
        const client_server_protocol::SetUserSessionDiagnosticSettingsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserSessionDiagnosticSettingsRequest m_request;
};

} // namespace network_message_processor_impl
