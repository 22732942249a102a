/*
 * Stores or removes the picture of a room. The room must exist; after that the picture data alone
 * decides which of the two happens, and both end in the same answer with an empty error.
 */
#include "network_message_processor/rooms/src/impl/SetRoomPictureRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomPictureEngine.h"
#include "model/users_rooms/src/Room.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetRoomPictureRequestHandler::SetRoomPictureRequestHandler(const SetRoomPictureRequest& request)
    : m_request(request)
{ }

Response* SetRoomPictureRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const qint64 roomId = m_request.roomId();
    // Checked before either branch, so a picture is neither stored nor deleted for an unknown room
    // id.
    if (engine->roomEngine()->findRoomByRoomId(roomId).isNull()) {
        return new SetRoomPictureResponse(
            m_request.requestId(), ResponseError(EngineError::msgRoomNotFoundByRoomId(roomId)));
    }
    // Empty data is the request to remove the picture; the picture properties sent along are then
    // not read.
    if (m_request.roomPictureData().isEmpty()) {
        engine->roomPictureEngine()->deleteRoomPictureByRoomId(roomId);
    } else {
        engine->roomPictureEngine()->createOrUpdateRoomPicture(
            roomId, m_request.roomPictureData(), m_request.roomPictureProperties());
    }
    return new SetRoomPictureResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
