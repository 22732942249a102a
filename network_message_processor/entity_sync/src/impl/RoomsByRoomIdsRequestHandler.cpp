#include "network_message_processor/entity_sync/src/impl/RoomsByRoomIdsRequestHandler.h"

#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/src/Room.h"
#include "model/src/RoomSet.h"
#include "model/src/UserToRoomRelationSet.h"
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
    const RoomSet rooms = engine->roomEngine()
                              ->roomsByRoomIds(m_request.roomIds())
                              .roomsByRoomIds(relations->roomIdsByUserId(userId()));
    QList<UserToRoomRelation> roomRelations;
    for (const Room& room : rooms.rooms()) {
        roomRelations.append(relations->userToRoomRelationsByRoomId(room.roomId()).relations());
    }
    return new RoomsByRoomIdsResponse(
        m_request.requestId(), rooms, UserToRoomRelationSet(roomRelations));
}

} // namespace network_message_processor_impl
