/*
 * Finds the requested room through the room engine, swaps the specific permissions in a copy of
 * its properties and writes the rebuilt room back. The caller gets a newly allocated response with
 * the request's id on both paths: an error text if the lookup gives a null room, an empty error
 * after the update.
 */
#include "network_message_processor/rooms/src/impl/SetSpecificRoomPermissionsRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetSpecificRoomPermissionsRequestHandler::SetSpecificRoomPermissionsRequestHandler(
    const SetSpecificRoomPermissionsRequest& request)
    : m_request(request)
{ }

Response* SetSpecificRoomPermissionsRequestHandler::handle()
{
    RoomEngine* rooms = server()->engine()->roomEngine();
    const Room room = rooms->findRoomByRoomId(m_request.roomId());
    if (room.isNull()) {
        return new SetSpecificRoomPermissionsResponse(m_request.requestId(),
            ResponseError(EngineError::msgRoomNotFoundByRoomId(m_request.roomId())));
    }
    // Starting from the found room's own properties keeps its other settings, since the update
    // takes a whole room and not a single field.
    RoomProperties properties = room.properties();
    properties.setSpecificRoomPermissions(m_request.specificRoomPermissions());
    // Stored even when unchanged: the members' resync is what a client asking again wants.
    rooms->updateRoom(roomWithProperties(room, properties));
    return new SetSpecificRoomPermissionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
