/*
 * Reads the stored membership, changes one part of a copy of its properties and writes the result
 * back under the same ids.
 */
#include "network_message_processor/memberships/src/impl/SetPersonalRoomPermissionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetPersonalRoomPermissionsRequestHandler::SetPersonalRoomPermissionsRequestHandler(
    const SetPersonalRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetPersonalRoomPermissionsRequestHandler::handle()
{
    const qint64 userId = m_request.userId();
    const qint64 roomId = m_request.roomId();
    UserToRoomRelationEngine* memberships = server()->engine()->userToRoomRelationEngine();
    const UserToRoomRelation stored
        = memberships->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    // A null relation means the user is not in the room. Returning here keeps the update below
    // from running for a membership that does not exist.
    if (stored.isNull()) {
        return new SetPersonalRoomPermissionsResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserToRoomRelationNotFound(userId, roomId)));
    }
    // Starting from the stored properties matters: fresh ones, as used when adding a user, would
    // reset everything else the membership holds.
    UserToRoomRelationProperties properties = stored.properties();
    properties.setPersonalRoomPermissions(m_request.personalRoomPermissions());
    // The update takes a whole relation, so it is rebuilt from both ids and the changed
    // properties.
    memberships->updateUserToRoomRelation(UserToRoomRelation(userId, roomId, properties));
    return new SetPersonalRoomPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
