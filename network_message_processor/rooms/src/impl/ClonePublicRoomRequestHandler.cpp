/*
 * Answers a clone request by copying the membership list of one room into a new public room. The
 * source room is looked up first; then a new id is taken, each membership is rebuilt under that
 * id, and room and members go to the engine in one call. A last lookup of the new id decides
 * between success and an error with -1.
 */
#include "network_message_processor/rooms/src/impl/ClonePublicRoomRequestHandler.h"

#include "client_server_protocol/src/room/ClonePublicRoomResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>
#include <QList>

namespace network_message_processor_impl {

using namespace client_server_protocol;

ClonePublicRoomRequestHandler::ClonePublicRoomRequestHandler(const ClonePublicRoomRequest& request)
    : m_request(request)
{ }

Response* ClonePublicRoomRequestHandler::handle()
{
    Engine* engine = server()->engine();
    RoomEngine* rooms = engine->roomEngine();
    const int requestId = m_request.requestId();
    const qint64 sourceRoomId = m_request.roomIdToBeCloned();
    if (rooms->findRoomByRoomId(sourceRoomId).isNull()) {
        return new ClonePublicRoomResponse(
            requestId, ResponseError(EngineError::msgRoomNotFoundByRoomId(sourceRoomId)), -1);
    }
    // The id is needed before the room exists, because the memberships built below must carry it.
    const qint64 roomId = rooms->nextRoomId();
    QList<UserToRoomRelation> clonedMemberships;
    const UserToRoomRelationSet sourceMemberships
        = engine->userToRoomRelationEngine()->userToRoomRelationsByRoomId(sourceRoomId);
    for (const UserToRoomRelation& membership : sourceMemberships.relations()) {
        UserToRoomRelationProperties properties = membership.properties();
        // The requester ends up as moderator of the clone even when an ordinary member of the
        // source. With members 5 and 8 and requester 8, member 8 gets the flag and member 5 keeps
        // its own value.
        if (membership.userId() == userId()) {
            properties.setIsModerator(true);
        }
        clonedMemberships.append(UserToRoomRelation(membership.userId(), roomId, properties));
    }
    // One clock reading serves as both creation and last-modified time, so the two are equal in a
    // new room.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    rooms->createRoom(
        Room(roomId, RoomType::Public, m_request.clonedRoomName(), RoomProperties(), now, now),
        UserToRoomRelationSet(clonedMemberships));
    // The engine reports no refusal (a source room without members, say); only the stored room
    // tells whether it worked.
    if (rooms->findRoomByRoomId(roomId).isNull()) {
        return new ClonePublicRoomResponse(requestId, ResponseError(cannotCreateRoomText()), -1);
    }
    return new ClonePublicRoomResponse(requestId, ResponseError(), roomId);
}

} // namespace network_message_processor_impl
