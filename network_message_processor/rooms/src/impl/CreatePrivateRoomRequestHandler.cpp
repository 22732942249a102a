/*
 * Gives the requester a private room with another user and answers its id. The lookup by the two
 * user ids picks the path: no room leads to creation and a second lookup, while an existing room
 * leads on to the requester's own membership, which must be archived to be reopened. Failures on
 * either path answer -1 with an error text.
 */
#include "network_message_processor/rooms/src/impl/CreatePrivateRoomRequestHandler.h"

#include "client_server_protocol/src/room/CreatePrivateRoomResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreatePrivateRoomRequestHandler::CreatePrivateRoomRequestHandler(
    const CreatePrivateRoomRequest& request)
    : m_request(request)
{ }

Response* CreatePrivateRoomRequestHandler::handle()
{
    Engine* engine = server()->engine();
    RoomEngine* rooms = engine->roomEngine();
    const int requestId = m_request.requestId();
    const Room existing = rooms->findPrivateRoomByUserIds(userId(), m_request.userId());
    if (existing.isNull()) {
        rooms->createPrivateRoom(userId(), m_request.userId());
        // The engine reports no refusal (an unknown other user, say); only the stored room
        // tells whether it worked.
        const Room created = rooms->findPrivateRoomByUserIds(userId(), m_request.userId());
        if (created.isNull()) {
            return new CreatePrivateRoomResponse(
                requestId, ResponseError(cannotCreateRoomText()), -1);
        }
        // The id comes from the second lookup, since createPrivateRoom is given only the two users
        // and its result is not used.
        return new CreatePrivateRoomResponse(requestId, ResponseError(), created.roomId());
    }

    const qint64 roomId = existing.roomId();
    UserToRoomRelationEngine* memberships = engine->userToRoomRelationEngine();
    const UserToRoomRelation membership
        = memberships->findUserToRoomRelationByUserIdAndRoomId(userId(), roomId);
    // The room can be found while the requester has no membership in it; nothing is changed then,
    // and the error names both user and room.
    if (membership.isNull()) {
        return new CreatePrivateRoomResponse(requestId,
            ResponseError(EngineError::msgUserToRoomRelationNotFound(userId(), roomId)), -1);
    }
    // A room that is already open for the requester is refused, so asking twice in a row gives an
    // id first and this error the second time.
    if (!membership.properties().isArchived()) {
        return new CreatePrivateRoomResponse(requestId,
            ResponseError(QStringLiteral("UserToRoomRelationState::Abandoned expected")), -1);
    }
    // Reopening starts the requester afresh in the room: every flag and personal permission.
    memberships->updateUserToRoomRelation(
        UserToRoomRelation(userId(), roomId, UserToRoomRelationProperties()));
    // Only the requester's membership was written; the room keeps its id and the other user's
    // membership is not touched.
    return new CreatePrivateRoomResponse(requestId, ResponseError(), roomId);
}

} // namespace network_message_processor_impl
