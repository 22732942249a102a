/*
 * Handles the end of a screen share as a command without a response: membership is checked, the
 * session's remote-control grants for the room are withdrawn, and the viewers get a
 * ScreenSharingFinishedEvent.
 */
#include "network_message_processor/calls_media/src/impl/NotifyScreenSharingFinishedCommandHandler.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/NotifyScreenSharingFinishedCommand.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenSharingFinishedEvent.h"
#include "network_message_processor/calls_media/src/impl/RoomMembership.h"
#include "network_message_processor/calls_media/src/impl/SendScreenVideoFrameRequestHandler.h"
#include "server/src/RemoteControlAccessKeeper.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void NotifyScreenSharingFinishedCommandHandler::handle(const NetworkMessage& message,
    OrlimoServer* server, UserSession* session, TcpConnection* connection)
{
    const auto* command = dynamic_cast<const NotifyScreenSharingFinishedCommand*>(&message);
    if (!command || !session)
        return;
    const qint64 roomId = command->roomId();
    if (!RoomMembership::isMember(server, session->userId(), roomId)) {
        // A command has no response to carry the refusal, so it travels as a ServerErrorEvent, if
        // there is a connection to send it on.
        if (connection)
            connection->sendToClient(ServerErrorEvent(RoomMembership::requesterIsNotAMemberText()));
        return;
    }
    // The grants end before the viewers are told, so input that arrives after the event is already
    // refused for this session.
    session->remoteControlAccessKeeper()->disableRemoteControlForRoom(roomId);
    // Frames use this same selection, so the publishing session hears of its own end only with
    // screen echo on.
    SendScreenVideoFrameRequestHandler::receivers(roomId, server, session)
        .sendToAll(ScreenSharingFinishedEvent(roomId, session->userId()));
}

} // namespace network_message_processor_impl
