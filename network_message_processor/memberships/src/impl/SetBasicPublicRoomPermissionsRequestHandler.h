#pragma once

#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the server's basic public-room permissions as given; every session hears of the change.
class SetBasicPublicRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetBasicPublicRoomPermissionsRequestHandler(
        const client_server_protocol::SetBasicPublicRoomPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetBasicPublicRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
