#pragma once

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "network_message_processor/src/RequestHandler.h"
#include "serialization/src/FlatSet.h"

#include <QtGlobal>

namespace network_message_processor_impl {

/// Serves the requester's users-to-rooms chart: built from the engine on the main thread, then
/// compared with the client's checksum on the global thread pool. The answer is a null chart
/// when the client's copy is current, else the whole chart; it comes on a later turn of the
/// event loop.
///
/// The chart names the authors of every room of the requester, which the storage cache knows
/// only once it has read each room's authors: a user in thousands of rooms would have them read
/// in one turn after a start. They are read first, a few milliseconds a turn, and the chart is
/// built once all are known.
class UsersToRoomsChartRequestHandler : public RequestHandler
{
public:
    /// Work of one turn of the event loop on the rooms' authors, before it yields.
    static constexpr qint64 MillisPerTurn = 8;

    explicit UsersToRoomsChartRequestHandler(
        const client_server_protocol::UsersToRoomsChartRequest& request);

    void startAndDeleteLater() override;

private:
    void readAuthorsThenAnswer();
    void answer();

    client_server_protocol::UsersToRoomsChartRequest m_request;
    FlatSet<qint64> m_roomIds;
    qsizetype m_nextRoom = 0;
};

} // namespace network_message_processor_impl
