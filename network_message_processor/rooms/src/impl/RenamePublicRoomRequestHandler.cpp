/*
 * Gives a stored room a new name: the room is looked up, copied with the new name and written back
 * through the engine. The copy also gets a new last-modified time.
 */
#include "network_message_processor/rooms/src/impl/RenamePublicRoomRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "model/users_rooms/src/Room.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

RenamePublicRoomRequestHandler::RenamePublicRoomRequestHandler(
    const RenamePublicRoomRequest& request)
    : m_request(request)
{ }

Response* RenamePublicRoomRequestHandler::handle()
{
    RoomEngine* rooms = server()->engine()->roomEngine();
    // The whole room is needed, not just proof that it exists, because its type, properties and
    // creation time are carried over into the updated value.
    const Room room = rooms->findRoomByRoomId(m_request.roomId());
    if (room.isNull()) {
        return new RenamePublicRoomResponse(m_request.requestId(),
            ResponseError(EngineError::msgRoomNotFoundByRoomId(m_request.roomId())));
    }
    // Unlike a new room's name, a new name is kept exactly as the moderator typed it.
    rooms->updateRoom(roomWithName(room, m_request.roomName()));
    return new RenamePublicRoomResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
