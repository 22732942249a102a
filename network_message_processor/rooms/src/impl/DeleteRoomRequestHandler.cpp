/*
 * Removes a room by id after checking that it exists, logs who did it and answers with an empty
 * error. The deletion itself, content included, is left to the room engine.
 */
#include "network_message_processor/rooms/src/impl/DeleteRoomRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "server/src/OrlimoServer.h"

#include <QtDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

DeleteRoomRequestHandler::DeleteRoomRequestHandler(const DeleteRoomRequest& request)
    : m_request(request)
{ }

Response* DeleteRoomRequestHandler::handle()
{
    Engine* engine = server()->engine();
    const qint64 roomId = m_request.roomId();
    // An unknown id ends here with an error, so a second delete of the same room neither reaches
    // the engine nor writes a log line.
    if (engine->roomEngine()->findRoomByRoomId(roomId).isNull()) {
        return new DeleteRoomResponse(
            m_request.requestId(), ResponseError(EngineError::msgRoomNotFoundByRoomId(roomId)));
    }
    engine->roomEngine()->deleteRoomByRoomId(roomId);
    // The line is written after the deletion and needs only the id, not the room; the user is
    // looked up just for the name.
    qDebug().noquote() << QStringLiteral("Room Deleted, room ID: '%1', user '%2'")
                              .arg(roomId)
                              .arg(engine->userEngine()->findUserByUserId(userId()).userName());
    return new DeleteRoomResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
