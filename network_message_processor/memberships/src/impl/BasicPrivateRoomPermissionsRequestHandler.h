/*
 * Declares the handler that reads the private-room permissions within a single handle() call.
 */
#pragma once

#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the server's basic private-room permissions.
class BasicPrivateRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit BasicPrivateRoomPermissionsRequestHandler(
        const client_server_protocol::BasicPrivateRoomPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    // Held by value, so handle() does not depend on the lifetime of the object passed to the
    // constructor.
    client_server_protocol::BasicPrivateRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
