/*
 * Answers a request for rooms by id with the rooms and their memberships. The asked-for rooms are
 * first narrowed to the requester's own, then taken one by one while the size budget lasts, and
 * the two lists collected on the way become the sets of the response.
 */
#include "network_message_processor/entity_sync/src/impl/RoomsByRoomIdsRequestHandler.h"

#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QList>

namespace network_message_processor_impl {

using namespace client_server_protocol;

RoomsByRoomIdsRequestHandler::RoomsByRoomIdsRequestHandler(const RoomsByRoomIdsRequest& request)
    : m_request(request)
{ }

Response* RoomsByRoomIdsRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    UserToRoomRelationEngine* const relations = engine->userToRoomRelationEngine();
    // Asking for rooms 3, 5 and 9 as a member of 5 and 9 leaves 5 and 9; room 3 drops out without
    // an error.
    const RoomSet rooms = engine->roomEngine()
                              ->roomsByRoomIds(m_request.roomIds())
                              .roomsByRoomIds(relations->roomIdsByUserId(userId()));
    // A room travels with all its memberships or not at all, in ascending room id.
    AnswerSizeBudget budget;
    QList<Room> keptRooms;
    QList<UserToRoomRelation> roomRelations;
    for (const Room& room : rooms.rooms()) {
        const QList<UserToRoomRelation> members
            = relations->userToRoomRelationsByRoomId(room.roomId()).relations();
        // The room and its memberships are priced as one sum before anything is kept: a room of
        // 200 bytes with three memberships of 20 costs 260.
        qint64 size = EncodedSize::of(room);
        for (const UserToRoomRelation& relation : members) {
            size += EncodedSize::of(relation);
        }
        // Stops instead of skipping: if 5 fits and 7 does not, 9 is left out too, even if it is
        // small. The answer is thus an unbroken run from the lowest id, with no gap in the middle.
        if (!budget.trySpend(size)) {
            break;
        }
        keptRooms.append(room);
        roomRelations.append(members);
    }
    return new RoomsByRoomIdsResponse(
        m_request.requestId(), RoomSet(keptRooms), UserToRoomRelationSet(roomRelations));
}

} // namespace network_message_processor_impl
