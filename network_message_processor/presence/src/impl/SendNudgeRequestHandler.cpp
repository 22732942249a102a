/*
 * Turns one nudge request into live events and pushes. The room's member ids are fetched once and
 * decide which of the named users get the event on their connections; the push sender is then
 * given the room, the nudging user and the names.
 */
#include "network_message_processor/presence/src/impl/SendNudgeRequestHandler.h"

#include "client_server_protocol/src/nudge/NudgeEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "network_message_processor/presence/src/impl/NudgePushNotificationSender.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SendNudgeRequestHandler::SendNudgeRequestHandler(const SendNudgeRequest& request)
    : m_request(request)
{ }

Response* SendNudgeRequestHandler::handle()
{
    const qint64 roomId = m_request.roomId();
    const FlatSet<qint64> memberIds
        = server()->engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId);
    const ConnectionSelector selector(server());
    const NudgeEvent event(roomId, userId());
    for (const qint64 nudgedUserId : m_request.userIds()) {
        if (memberIds.contains(nudgedUserId)) {
            selector.connectionsByUserId(nudgedUserId).sendToAll(event);
        }
    }
    // The names go over as the request gave them, non-members included, so the membership rule has
    // to hold in the sender as well.
    NudgePushNotificationSender(server()).sendNudgeNotification(
        roomId, userId(), m_request.userIds());
    return new SendNudgeResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
