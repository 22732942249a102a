/*
 * Turns a requested name into a new public room that starts with one member, the requester as
 * moderator. The name is checked before an id is taken, then room and membership are handed to the
 * engine together, and the room is looked up again to choose the answer.
 */
#include "network_message_processor/rooms/src/impl/CreatePublicRoomRequestHandler.h"

#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "network_message_processor/rooms/src/impl/RoomChanges.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreatePublicRoomRequestHandler::CreatePublicRoomRequestHandler(
    const CreatePublicRoomRequest& request)
    : m_request(request)
{ }

Response* CreatePublicRoomRequestHandler::handle()
{
    // Trimming comes before the empty check, so a name of three blanks is refused and " Ops " is
    // stored as "Ops".
    const QString roomName = m_request.roomName().trimmed();
    if (roomName.isEmpty()) {
        return new CreatePublicRoomResponse(
            m_request.requestId(), ResponseError(QStringLiteral("Room name is empty.")), -1);
    }
    RoomEngine* rooms = server()->engine()->roomEngine();
    // Room and membership must carry the same id, so it is taken once and used for both.
    const qint64 roomId = rooms->nextRoomId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Apart from the moderator flag, the membership keeps the values of default-constructed
    // properties.
    UserToRoomRelationProperties moderator;
    moderator.setIsModerator(true);
    rooms->createRoom(Room(roomId, RoomType::Public, roomName, RoomProperties(), now, now),
        UserToRoomRelationSet(
            QList<UserToRoomRelation> { UserToRoomRelation(userId(), roomId, moderator) }));
    // The engine reports no refusal; only the stored room tells whether it worked.
    const Room created = rooms->findRoomByRoomId(roomId);
    if (created.isNull()) {
        return new CreatePublicRoomResponse(
            m_request.requestId(), ResponseError(cannotCreateRoomText()), -1);
    }
    return new CreatePublicRoomResponse(m_request.requestId(), ResponseError(), created.roomId());
}

} // namespace network_message_processor_impl
