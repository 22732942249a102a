#pragma once

#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Replaces a member's personal room permissions, keeping the membership's own flags.
class SetPersonalRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetPersonalRoomPermissionsRequestHandler(
        const client_server_protocol::SetPersonalRoomPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetPersonalRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
