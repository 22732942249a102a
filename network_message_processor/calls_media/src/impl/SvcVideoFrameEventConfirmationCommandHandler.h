#pragma once

// The factory's header declares the types of a static handler's signature.
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

/// A receiver's confirmation of a scalable-video frame event goes to its own session's quality
/// manager, which tunes the layers that session is sent. Nothing is sent back.
class SvcVideoFrameEventConfirmationCommandHandler
{
public:
    static void handle(const client_server_protocol::NetworkMessage& message, OrlimoServer* server,
        UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
