/*
 * Answers a read request for the private-room defaults in one step from the server property
 * engine; nothing is stored or changed.
 */
#include "network_message_processor/memberships/src/impl/BasicPrivateRoomPermissionsRequestHandler.h"

#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

BasicPrivateRoomPermissionsRequestHandler::BasicPrivateRoomPermissionsRequestHandler(
    const BasicPrivateRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* BasicPrivateRoomPermissionsRequestHandler::handle()
{
    // No copy is kept in the handler, so the answer holds what the engine returns at this moment,
    // joined with the request's id.
    return new BasicPrivateRoomPermissionsResponse(m_request.requestId(),
        server()->engine()->serverPropertyEngine()->basicPrivateRoomPermissions());
}

} // namespace network_message_processor_impl
