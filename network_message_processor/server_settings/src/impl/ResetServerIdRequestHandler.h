#pragma once

#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Gives the server a new random id and ends every user session, the requester's included, so
/// that every client logs in again under the new id. The answer reaches the requester's socket
/// before the sessions' ends close it.
class ResetServerIdRequestHandler : public RequestHandler
{
public:
    explicit ResetServerIdRequestHandler(
        const client_server_protocol::ResetServerIdRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ResetServerIdRequest m_request;
};

} // namespace network_message_processor_impl
