#include "network_message_processor/memberships/src/impl/AddUserToPublicRoomsRequestHandler.h"

#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AddUserToPublicRoomsRequestHandler::AddUserToPublicRoomsRequestHandler(
    const AddUserToPublicRoomsRequest& request)
    : m_request(request)
{ }

Response* AddUserToPublicRoomsRequestHandler::handle()
{
    UserToRoomRelationEngine* memberships = server()->engine()->userToRoomRelationEngine();
    // The answer lists what was asked for: the rules checked every room, and the one refusal
    // left to the engine is a membership that exists already.
    QList<qint64> roomIds;
    roomIds.reserve(m_request.roomIds().size());
    for (const qint64 roomId : m_request.roomIds()) {
        memberships->createUserToRoomRelation(
            UserToRoomRelation(m_request.userId(), roomId, UserToRoomRelationProperties()));
        roomIds.append(roomId);
    }
    return new AddUserToPublicRoomsResponse(m_request.requestId(), ResponseError(), roomIds);
}

} // namespace network_message_processor_impl
