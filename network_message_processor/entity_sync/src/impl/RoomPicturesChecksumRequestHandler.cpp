/*
 * Computes one checksum over the pictures of the rooms the requester belongs to. handle() only
 * wraps the result in a response; the work sits in a static function that needs just a user id and
 * the server.
 */
#include "network_message_processor/entity_sync/src/impl/RoomPicturesChecksumRequestHandler.h"

#include "client_server_protocol/src/room_picture/RoomPicturesChecksumResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

RoomPicturesChecksumRequestHandler::RoomPicturesChecksumRequestHandler(
    const RoomPicturesChecksumRequest& request)
    : m_request(request)
{ }

Response* RoomPicturesChecksumRequestHandler::handle()
{
    // The user id comes from the handler, not from the request, so a client cannot ask for another
    // user's rooms.
    return new RoomPicturesChecksumResponse(
        m_request.requestId(), roomPicturesChecksum(userId(), server()));
}

QByteArray RoomPicturesChecksumRequestHandler::roomPicturesChecksum(
    qint64 userId, OrlimoServer* server)
{
    Engine* const engine = server->engine();
    // The membership index names the rooms without loading them.
    return engine->roomPictureEngine()->roomPicturesChecksumByRoomIds(
        engine->userToRoomRelationEngine()->roomIdsByUserId(userId));
}

} // namespace network_message_processor_impl
