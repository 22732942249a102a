#pragma once

#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores whether the web API and the web client are enabled; administrators hear of the change.
class SetWebClientOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetWebClientOptionsRequestHandler(
        const client_server_protocol::SetWebClientOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetWebClientOptionsRequest m_request;
};

} // namespace network_message_processor_impl
