/*
 * Decides membership by looking up the user-to-room relation in the engine on each call, with
 * nothing cached here; a null relation means the user is not a member. The refusal text lives here
 * so that the handlers answer alike.
 */
#include "network_message_processor/calls_media/src/impl/RoomMembership.h"

#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

bool RoomMembership::isMember(OrlimoServer* server, qint64 userId, qint64 roomId)
{
    return !server->engine()
                ->userToRoomRelationEngine()
                ->findUserToRoomRelationByUserIdAndRoomId(userId, roomId)
                .isNull();
}

QString RoomMembership::requesterIsNotAMemberText()
{
    return QStringLiteral("You are not a member of this room");
}

} // namespace network_message_processor_impl
