/*
 * Declares a handler that answers a role request within one handle() call, from a copy of the
 * request that it owns, so the caller's object may go away.
 */
#pragma once

#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Grants or takes a user's administrator role.
class SetUserAdminRoleRequestHandler : public RequestHandler
{
public:
    explicit SetUserAdminRoleRequestHandler(
        const client_server_protocol::SetUserAdminRoleRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserAdminRoleRequest m_request;
};

} // namespace network_message_processor_impl
