/*
 * Looks up the membership, answers an error if it is missing, and otherwise deletes it and reports
 * success.
 */
#include "network_message_processor/memberships/src/impl/RemoveUserFromPublicRoomRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

RemoveUserFromPublicRoomRequestHandler::RemoveUserFromPublicRoomRequestHandler(
    const RemoveUserFromPublicRoomRequest& request)
    : m_request(request)
{ }

Response* RemoveUserFromPublicRoomRequestHandler::handle()
{
    UserToRoomRelationEngine* memberships = server()->engine()->userToRoomRelationEngine();
    // Tested before the delete so that a repeated request is told apart from a first one: the
    // second removal of the same user and room finds a null relation and gets the error text.
    if (memberships->findUserToRoomRelationByUserIdAndRoomId(m_request.userId(), m_request.roomId())
            .isNull()) {
        return new RemoveUserFromPublicRoomResponse(
            m_request.requestId(), ResponseError(QStringLiteral("User already removed from room")));
    }
    // Reached only with a membership found just above, under the same two ids.
    memberships->deleteUserToRoomRelationByUserIdAndRoomId(m_request.userId(), m_request.roomId());
    return new RemoveUserFromPublicRoomResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
