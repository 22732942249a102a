/*
 * Answers a web client options request within one call: handle() reads the current options from
 * the server property engine and returns them under the request's own id.
 */
#include "network_message_processor/memberships/src/impl/WebClientOptionsRequestHandler.h"

#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

WebClientOptionsRequestHandler::WebClientOptionsRequestHandler(
    const WebClientOptionsRequest& request)
    : m_request(request)
{ }

Response* WebClientOptionsRequestHandler::handle()
{
    // The default-constructed ResponseError marks success; this handler has no failing path.
    return new WebClientOptionsResponse(m_request.requestId(), ResponseError(),
        server()->engine()->serverPropertyEngine()->webClientOptions());
}

} // namespace network_message_processor_impl
