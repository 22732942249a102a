#pragma once

#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the first message of a connection with the protocol versions this server speaks, its
/// id and the message types it understands. A version other than ours is answered with an error
/// but leaves the connection open; compression follows from the client's list by itself.
class HandshakeRequestHandler : public RequestHandler
{
public:
    /// The only protocol version this server speaks.
    static constexpr qint16 ProtocolVersion = 21;

    explicit HandshakeRequestHandler(const client_server_protocol::HandshakeRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::HandshakeRequest m_request;
};

} // namespace network_message_processor_impl
