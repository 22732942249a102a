#pragma once

// The factory's header declares the types of a static handler's signature.
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

/// Relays a controlling user's input to those sessions of the controlled user that allow him
/// in that room. Input sent in another user's name, or not allowed, is dropped without notice.
class RemoteUserInputEventHandler
{
public:
    static void handle(const client_server_protocol::NetworkMessage& message, OrlimoServer* server,
        UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
