#pragma once

class OrlimoServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Relays a typing notice, unchanged, to every connection of the room's members except the
/// sending session's own; the sender's other sessions see it too. The server keeps no typing
/// state and nothing outlives the call.
class TypingStateBroadcastHandler
{
public:
    /// A notice that names another user than the sending session's is dropped.
    static void handle(const client_server_protocol::NetworkMessage& message, OrlimoServer* server,
        UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
