/*
 * Answers a request for one room's picture in two steps: membership decides which stored time
 * counts, and pictureResponse() turns that time and the client's into one of three answers. The
 * picture itself is loaded only in the last of them.
 */
#include "network_message_processor/entity_sync/src/impl/RoomPictureRequestHandler.h"

#include "client_server_protocol/src/room_picture/RoomPictureResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomPictureEngine.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "network_message_processor/entity_sync/src/impl/PictureResponse.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

RoomPictureRequestHandler::RoomPictureRequestHandler(const RoomPictureRequest& request)
    : m_request(request)
{ }

Response* RoomPictureRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    RoomPictureEngine* const pictures = engine->roomPictureEngine();
    const qint64 ownerId = m_request.roomId();
    // A room's picture belongs to its members; to anyone else the room shows none.
    const qint64 storedLastModified = engine->roomEngine()->isUserInRoom(userId(), ownerId)
        ? pictures->roomPictureLastModifiedUtcMillisByRoomId(ownerId)
        : -1;
    // With a stored time of 500, a client time of 500 gives StatusNotModified, while 400 or 600
    // gives CreatedOrUpdated, as only equality counts. A non-member arrives here with -1 and gets
    // StatusNotFound, so the lambda never runs for them.
    return pictureResponse<RoomPictureResponse>(m_request.requestId(), ownerId, storedLastModified,
        m_request.roomPictureLastModifiedUtcMillis(),
        [pictures, ownerId] { return pictures->findRoomPictureByRoomId(ownerId); });
}

} // namespace network_message_processor_impl
