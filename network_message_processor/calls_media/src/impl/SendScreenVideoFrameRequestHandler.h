#pragma once

#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "network_message_processor/src/RequestHandler.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

namespace network_message_processor_impl {

/// Relays a frame of the requester's shared screen to the members of the room. The permission
/// check has already decided that the requester may share his screen there.
class SendScreenVideoFrameRequestHandler : public RequestHandler
{
public:
    explicit SendScreenVideoFrameRequestHandler(
        const client_server_protocol::SendScreenVideoFrameRequest& request);

    client_server_protocol::Response* handle() override;

    /// Whoever sees a shared screen in the room: every connection of every member, without the
    /// publishing session's own ones unless it asked for its screen to be echoed. The
    /// publisher's other devices stay receivers.
    static TcpConnectionList receivers(qint64 roomId, OrlimoServer* server, UserSession* session);

private:
    client_server_protocol::SendScreenVideoFrameRequest m_request;
};

} // namespace network_message_processor_impl
