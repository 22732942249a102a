/*
 * Keeps a copy of one request; handle() stores its permissions in the room and returns a newly
 * allocated response.
 */
#pragma once

#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Replaces the specific permissions of a room whole.
class SetSpecificRoomPermissionsRequestHandler : public RequestHandler
{
public:
    explicit SetSpecificRoomPermissionsRequestHandler(
        const client_server_protocol::SetSpecificRoomPermissionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    // Held by value, so handle() does not depend on how long the constructor's argument lives.
    client_server_protocol::SetSpecificRoomPermissionsRequest m_request;
};

} // namespace network_message_processor_impl
