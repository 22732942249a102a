#pragma once

#include "client_server_protocol/src/user_session/DeleteUserSessionRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Ends a session named by its id hash: one of the requester's own, or any for an active
/// administrator. The session goes on a later turn of the event loop, closing its connections;
/// an unknown hash is a success.
class DeleteUserSessionRequestHandler : public RequestHandler
{
public:
    explicit DeleteUserSessionRequestHandler(
        const client_server_protocol::DeleteUserSessionRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DeleteUserSessionRequest m_request;
};

} // namespace network_message_processor_impl
