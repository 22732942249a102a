#pragma once

class OrlimoServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Relays a client's progress in checksumming a file it is about to upload to every
/// connection of the attachment's room, the sender's own included. Only someone who may upload
/// the attachment speaks for its progress; anyone else is told why nothing was relayed.
class AttachmentChecksumCalculationProgressBroadcastHandler
{
public:
    static void handle(const client_server_protocol::NetworkMessage& message, OrlimoServer* server,
        UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
