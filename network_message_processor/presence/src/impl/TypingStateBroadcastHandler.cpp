/*
 * Checks a typing notice against the session it came from, then passes the same message object on
 * to the room's connections. A message of another type or one without a session ends silently, a
 * wrong user id ends with a warning in the log.
 */
#include "network_message_processor/presence/src/impl/TypingStateBroadcastHandler.h"

#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

void TypingStateBroadcastHandler::handle(const NetworkMessage& message, OrlimoServer* server,
    UserSession* session, [[maybe_unused]] TcpConnection* connection)
{
    const auto* broadcast = dynamic_cast<const TypingStateBroadcast*>(&message);
    if (!broadcast || !session) {
        return;
    }
    if (broadcast->userId() != session->userId()) {
        qWarning() << "TypingStateBroadcast dropped: it names userId=" << broadcast->userId()
                   << "but comes from a session of userId=" << session->userId();
        return;
    }
    TcpConnectionList connections
        = ConnectionSelector(server).connectionsByRoomId(broadcast->roomId());
    // Removal goes by session id, not by user id, which keeps the sender's other sessions in the
    // list.
    connections.removeAllByUserSessionId(session->userSessionId());
    connections.sendToAll(*broadcast);
}

} // namespace network_message_processor_impl
