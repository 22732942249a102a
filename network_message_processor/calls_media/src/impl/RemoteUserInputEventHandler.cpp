/*
 * Forwards remote-control input to the controlled user's sessions. The sender's identity is
 * checked first, then each session of the controlled user is asked for its own grant, and the
 * event goes unchanged to the connections gathered that way.
 */
#include "network_message_processor/calls_media/src/impl/RemoteUserInputEventHandler.h"

#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteUserInputEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/RemoteControlAccessKeeper.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void RemoteUserInputEventHandler::handle(const NetworkMessage& message, OrlimoServer* server,
    UserSession* session, TcpConnection* /*connection*/)
{
    const auto* event = dynamic_cast<const RemoteUserInputEvent*>(&message);
    // The master id comes from the client, so it must equal the session's user before any grant is
    // looked up under it.
    if (!event || !session || event->masterUserId() != session->userId())
        return;
    const ConnectionSelector selector(server);
    TcpConnectionList receivers;
    for (UserSession* slaveSession :
        server->userSessionPool()->userSessionsByUserId(event->slaveUserId())) {
        // Grants belong to a session, not to the user: of two devices, only the one that granted
        // control in this room gets the input.
        if (!slaveSession->remoteControlAccessKeeper()->isRemoteControlEnabledForUserInRoom(
                event->masterUserId(), event->roomId())) {
            continue;
        }
        if (TcpConnection* connection
            = selector.findConnectionByUserSessionId(slaveSession->userSessionId())) {
            receivers.append(connection);
        }
    }
    receivers.sendToAll(*event);
}

} // namespace network_message_processor_impl
