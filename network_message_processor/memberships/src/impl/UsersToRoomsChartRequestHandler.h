#pragma once

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Serves the requester's users-to-rooms chart: built from the engine on the main thread, then
/// compared with the client's checksum on the global thread pool. The answer is a null chart
/// when the client's copy is current, else the whole chart; it comes on a later turn of the
/// event loop.
class UsersToRoomsChartRequestHandler : public RequestHandler
{
public:
    explicit UsersToRoomsChartRequestHandler(
        const client_server_protocol::UsersToRoomsChartRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::UsersToRoomsChartRequest m_request;
};

} // namespace network_message_processor_impl
