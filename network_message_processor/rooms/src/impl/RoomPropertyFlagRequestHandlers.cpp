/*
 * Switches single yes/no settings of a room. Each handler names its setting by a getter and setter
 * pair and leaves the work to setRoomPropertyFlag, which finds the room, compares the stored value
 * with the wanted one and writes only on a difference. The returned error goes unchanged into the
 * response.
 */
#include "network_message_processor/rooms/src/impl/RoomPropertyFlagRequestHandlers.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

#include <QtDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

ResponseError setRoomPropertyFlag(
    Engine* engine, qint64 roomId, const RoomPropertyFlag& flag, bool value)
{
    RoomEngine* rooms = engine->roomEngine();
    const Room room = rooms->findRoomByRoomId(roomId);
    if (room.isNull()) {
        const QString text = EngineError::msgRoomNotFoundByRoomId(roomId);
        qCritical().noquote() << text;
        return ResponseError(text);
    }
    // The setter works on a copy, so the other properties are carried over as stored.
    RoomProperties properties = room.properties();
    // Calls the getter through the member pointer. If the flag is already true and true is
    // requested, the answer is success, with no update and the old last-modified time kept.
    if ((properties.*flag.get)() == value) {
        return ResponseError();
    }
    (properties.*flag.set)(value);
    // roomWithProperties adds the new last-modified time, which is why it is called only once a
    // change is certain.
    rooms->updateRoom(roomWithProperties(room, properties));
    return ResponseError();
}

SetAutoAddNewUsersToRoomRequestHandler::SetAutoAddNewUsersToRoomRequestHandler(
    const SetAutoAddNewUsersToRoomRequest& request)
    : m_request(request)
{ }

Response* SetAutoAddNewUsersToRoomRequestHandler::handle()
{
    // Getter and setter must belong to the same property; a mixed pair would compare one flag and
    // write another.
    const RoomPropertyFlag flag { &RoomProperties::autoAddNewUsersToThisRoom,
        &RoomProperties::setAutoAddNewUsersToThisRoom };
    return new SetAutoAddNewUsersToRoomResponse(m_request.requestId(),
        setRoomPropertyFlag(
            server()->engine(), m_request.roomId(), flag, m_request.autoAddNewUsersToRoom()));
}

SetCanUsersSelfAddToRoomRequestHandler::SetCanUsersSelfAddToRoomRequestHandler(
    const SetCanUsersSelfAddToRoomRequest& request)
    : m_request(request)
{ }

Response* SetCanUsersSelfAddToRoomRequestHandler::handle()
{
    // Same shared path as above, here for joining; the leaving flag is separate, so a room can
    // allow one without the other.
    const RoomPropertyFlag flag { &RoomProperties::canUserSelfAddToThisRoom,
        &RoomProperties::setCanUserSelfAddToThisRoom };
    return new SetCanUsersSelfAddToRoomResponse(m_request.requestId(),
        setRoomPropertyFlag(
            server()->engine(), m_request.roomId(), flag, m_request.canUsersSelfAddToRoom()));
}

SetCanUsersSelfRemoveFromRoomRequestHandler::SetCanUsersSelfRemoveFromRoomRequestHandler(
    const SetCanUsersSelfRemoveFromRoomRequest& request)
    : m_request(request)
{ }

Response* SetCanUsersSelfRemoveFromRoomRequestHandler::handle()
{
    // Governs leaving only; the join and auto-add flags keep their stored values.
    const RoomPropertyFlag flag { &RoomProperties::canUserSelfRemoveFromThisRoom,
        &RoomProperties::setCanUserSelfRemoveFromThisRoom };
    return new SetCanUsersSelfRemoveFromRoomResponse(m_request.requestId(),
        setRoomPropertyFlag(
            server()->engine(), m_request.roomId(), flag, m_request.canUsersSelfRemoveFromRoom()));
}

} // namespace network_message_processor_impl
