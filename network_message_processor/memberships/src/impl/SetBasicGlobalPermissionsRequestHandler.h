#pragma once

#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the server's basic global permissions as given; every session hears of the change.
class SetBasicGlobalPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetBasicGlobalPermissionsRequestHandler(
        const client_server_protocol::SetBasicGlobalPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetBasicGlobalPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
