#pragma once

#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers whether the web API and the web client are enabled.
class WebClientOptionsRequestHandler : public RequestHandler
{
public:
    explicit WebClientOptionsRequestHandler(
        const client_server_protocol::WebClientOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::WebClientOptionsRequest m_request;
};

} // namespace network_message_processor_impl
