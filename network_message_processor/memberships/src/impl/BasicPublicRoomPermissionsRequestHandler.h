/*
 * Declares the handler that reads the public-room permissions within a single handle() call.
 */
#pragma once

#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the server's basic public-room permissions.
class BasicPublicRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit BasicPublicRoomPermissionsRequestHandler(
        const client_server_protocol::BasicPublicRoomPermissionsRequest& request);

    // The response is made with new and the handler keeps no pointer to it, so the caller takes it
    // over.
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::BasicPublicRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
