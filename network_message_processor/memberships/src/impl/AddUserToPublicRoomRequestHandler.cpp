/*
 * Turns one request into one stored membership, built from its user id and room id, and answers it
 * in the same call.
 */
#include "network_message_processor/memberships/src/impl/AddUserToPublicRoomRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AddUserToPublicRoomRequestHandler::AddUserToPublicRoomRequestHandler(
    const AddUserToPublicRoomRequest& request)
    : m_request(request)
{ }

Response* AddUserToPublicRoomRequestHandler::handle()
{
    // The result of this call is not looked at. The success response below depends only on the
    // call returning without an exception.
    server()->engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(m_request.userId(), m_request.roomId(), UserToRoomRelationProperties()));
    return new AddUserToPublicRoomResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
