/*
 * Passes a camera snapshot on to the users who share a room with the session's user, once the user
 * id in it is found to match.
 */
#include "network_message_processor/intercom/src/impl/CameraSnapshotBroadcastHandler.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void CameraSnapshotBroadcastHandler::handle(const CameraSnapshotBroadcast& broadcast,
    OrlimoServer* server, UserSession* session, TcpConnection* connection)
{
    // The id in the message is the client's own claim, so it is compared before any room is looked
    // up.
    if (session->userId() != broadcast.userId()) {
        connection->sendToClient(
            ServerErrorEvent(QStringLiteral("session->userId() != broadcast.userId()")));
        return;
    }
    // Looked up for each snapshot, so a change of membership takes effect with the next one.
    const FlatSet<qint64> userIds
        = server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(session->userId());
    ConnectionSelector(server).connectionsByUserIds(userIds).sendToAll(broadcast);
}

} // namespace network_message_processor_impl
