#pragma once

#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Issues a new web-API access token for the target user, replacing any earlier one. Only the
/// token's SHA-1 is stored; the token itself exists in the answer alone.
class RenewWebApiAccessTokenRequestHandler : public RequestHandler
{
public:
    /// The size of a token in bytes.
    static constexpr int TokenSize = 16;

    explicit RenewWebApiAccessTokenRequestHandler(
        const client_server_protocol::RenewWebApiAccessTokenRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RenewWebApiAccessTokenRequest m_request;
};

} // namespace network_message_processor_impl
