/*
 * Hands the permissions from the request to the server property engine, then answers with an empty
 * error.
 */
#include "network_message_processor/memberships/src/impl/SetBasicGlobalPermissionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetBasicGlobalPermissionsRequestHandler::SetBasicGlobalPermissionsRequestHandler(
    const SetBasicGlobalPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetBasicGlobalPermissionsRequestHandler::handle()
{
    // The whole value is passed on without merging it with the stored one, so a client must send
    // the complete set, not just its changes.
    server()->engine()->serverPropertyEngine()->setBasicGlobalPermissions(
        m_request.basicGlobalPermissions());
    return new SetBasicGlobalPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
