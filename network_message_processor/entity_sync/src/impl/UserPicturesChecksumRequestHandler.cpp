/*
 * Answers with two checksums of user pictures: one over the users who share rooms with the
 * requester, one over all users. The first depends on who asks and is computed for each request;
 * the second is the same for everyone and comes from the server-wide cache.
 */
#include "network_message_processor/entity_sync/src/impl/UserPicturesChecksumRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserPictureEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "network_message_processor/entity_sync/src/impl/AllUserPicturesChecksumCache.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserPicturesChecksumRequestHandler::UserPicturesChecksumRequestHandler(
    const UserPicturesChecksumRequest& request)
    : m_request(request)
{ }

Response* UserPicturesChecksumRequestHandler::handle()
{
    // The order of the two checksums matters: both are QByteArray, so swapping them would still
    // compile.
    return new UserPicturesChecksumResponse(m_request.requestId(),
        byMutualRoomsUserPicturesChecksum(userId(), server()), allUserPicturesChecksum(server()));
}

QByteArray UserPicturesChecksumRequestHandler::byMutualRoomsUserPicturesChecksum(
    qint64 userId, OrlimoServer* server)
{
    Engine* const engine = server->engine();
    return engine->userPictureEngine()->usersPicturesChecksumByUsersIds(
        engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId));
}

QByteArray UserPicturesChecksumRequestHandler::allUserPicturesChecksum(OrlimoServer* server)
{
    // The first call creates the cache and computes the value; later ones reuse it until an engine
    // event invalidates it. Through the cache this function is bound to the main thread.
    return AllUserPicturesChecksumCache::instance(server)->checksum();
}

} // namespace network_message_processor_impl
