/*
 * Answers a read request in one step from the server property engine; nothing is stored or
 * changed.
 */
#include "network_message_processor/memberships/src/impl/BasicGlobalPermissionsRequestHandler.h"

#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

BasicGlobalPermissionsRequestHandler::BasicGlobalPermissionsRequestHandler(
    const BasicGlobalPermissionsRequest& request)
    : m_request(request)
{ }

Response* BasicGlobalPermissionsRequestHandler::handle()
{
    // The value is read anew for each request, and the request's id goes into the response with
    // it. There is no error branch here.
    return new BasicGlobalPermissionsResponse(m_request.requestId(),
        server()->engine()->serverPropertyEngine()->basicGlobalPermissions());
}

} // namespace network_message_processor_impl
