/*
 * Hands the web client options from the request to the server property engine, then answers with
 * an empty error.
 */
#include "network_message_processor/memberships/src/impl/SetWebClientOptionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetWebClientOptionsRequestHandler::SetWebClientOptionsRequestHandler(
    const SetWebClientOptionsRequest& request)
    : m_request(request)
{ }

Response* SetWebClientOptionsRequestHandler::handle()
{
    // The options travel as one object, so both settings are replaced together, even if the client
    // meant to change only one.
    server()->engine()->serverPropertyEngine()->setWebClientOptions(m_request.webClientOptions());
    return new SetWebClientOptionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
