/*
 * Hands the public-room permissions from the request to the server property engine, then answers
 * with an empty error.
 */
#include "network_message_processor/memberships/src/impl/SetBasicPublicRoomPermissionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetBasicPublicRoomPermissionsRequestHandler::SetBasicPublicRoomPermissionsRequestHandler(
    const SetBasicPublicRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetBasicPublicRoomPermissionsRequestHandler::handle()
{
    // The request's value goes in unchanged and unchecked by this handler, and the response does
    // not repeat it to the client.
    server()->engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
        m_request.basicPublicRoomPermissions());
    return new SetBasicPublicRoomPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
