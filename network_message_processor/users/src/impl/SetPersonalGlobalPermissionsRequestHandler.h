/*
 * Declares a handler that holds its request by value, so answering does not depend on the lifetime
 * of the object given to the constructor; handle() returns the finished answer in the same call.
 */
#pragma once

#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Replaces a user's personal global permissions, keeping all other properties.
class SetPersonalGlobalPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetPersonalGlobalPermissionsRequestHandler(
        const client_server_protocol::SetPersonalGlobalPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetPersonalGlobalPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
