#pragma once

class OrlimoServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class CameraSnapshotBroadcast;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Relays a user's camera snapshot, unchanged, to the connections of everybody who shares a
/// room with him, his own connections included. A snapshot in another user's name goes no
/// further than an error event to the connection it came on.
class CameraSnapshotBroadcastHandler
{
public:
    static void handle(const client_server_protocol::CameraSnapshotBroadcast& broadcast,
        OrlimoServer* server, UserSession* session, TcpConnection* connection);
};

} // namespace network_message_processor_impl
