/*
 * Declares the handler for room deletion, which holds the request by value from construction until
 * handle() reads the room id and builds the answer from it.
 */
#pragma once

#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Deletes a room with all its content.
class DeleteRoomRequestHandler : public RequestHandler
{
public:
    explicit DeleteRoomRequestHandler(const client_server_protocol::DeleteRoomRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DeleteRoomRequest m_request;
};

} // namespace network_message_processor_impl
