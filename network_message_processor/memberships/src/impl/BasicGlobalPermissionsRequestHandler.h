/*
 * Declares the handler that reads the global permissions within a single handle() call.
 */
#pragma once

#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the server's basic global permissions.
class BasicGlobalPermissionsRequestHandler : public RequestHandler
{
public:
    explicit BasicGlobalPermissionsRequestHandler(
        const client_server_protocol::BasicGlobalPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    // Held by value, since the constructor gets only a reference and handle() needs the request id
    // later.
    client_server_protocol::BasicGlobalPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
