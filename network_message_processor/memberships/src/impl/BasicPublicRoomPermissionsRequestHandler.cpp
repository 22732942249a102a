/*
 * Answers a read request for the public-room defaults in one step from the server property engine;
 * nothing is stored or changed.
 */
#include "network_message_processor/memberships/src/impl/BasicPublicRoomPermissionsRequestHandler.h"

#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

BasicPublicRoomPermissionsRequestHandler::BasicPublicRoomPermissionsRequestHandler(
    const BasicPublicRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* BasicPublicRoomPermissionsRequestHandler::handle()
{
    // The getter must stay the public-room one: its private-room and global siblings sit on the
    // same engine under very similar names.
    return new BasicPublicRoomPermissionsResponse(m_request.requestId(),
        server()->engine()->serverPropertyEngine()->basicPublicRoomPermissions());
}

} // namespace network_message_processor_impl
