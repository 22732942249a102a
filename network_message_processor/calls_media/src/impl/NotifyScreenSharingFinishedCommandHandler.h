#pragma once

// The factory's header declares the types of a static handler's signature.
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

/// The publisher stops sharing his screen in a room: the remote-control grants of that room
/// end, and the members who saw the screen are told. A sender outside the room is told off
/// and nothing else happens.
class NotifyScreenSharingFinishedCommandHandler
{
public:
    static void handle(const client_server_protocol::NetworkMessage& message, OrlimoServer* server,
        UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
