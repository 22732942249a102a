#pragma once

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

#include <QObject>
#include <QRunnable>

namespace client_server_protocol {
class UsersToRoomsChartResponse;
}

namespace network_message_processor_impl {

/// Compares a chart with the client's checksum of its copy on a pool thread and builds the
/// answer: a null chart when the copy is current, else the chart. Works only on its own copies;
/// the pool deletes it after its run.
class CreateUsersToRoomsChartResponseTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    CreateUsersToRoomsChartResponseTask(
        const client_server_protocol::UsersToRoomsChartRequest& request,
        const UsersToRoomsChart& chart);

    void run() override;

signals:
    /// Emitted once from the pool thread; the receiver owns the response.
    void done(client_server_protocol::UsersToRoomsChartResponse* response);

private:
    void runMonitored();

    client_server_protocol::UsersToRoomsChartRequest m_request;
    UsersToRoomsChart m_chart;
};

} // namespace network_message_processor_impl
