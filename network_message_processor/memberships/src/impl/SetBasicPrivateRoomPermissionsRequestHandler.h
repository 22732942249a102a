#pragma once

#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the server's basic private-room permissions as given; every session hears of the
/// change.
class SetBasicPrivateRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetBasicPrivateRoomPermissionsRequestHandler(
        const client_server_protocol::SetBasicPrivateRoomPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetBasicPrivateRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
