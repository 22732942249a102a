#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

namespace client_server_protocol {

/// The users-to-rooms chart of the requesting user; a null chart in a response that is not
/// null tells the client that its own chart is current.
class UsersToRoomsChartResponse : public Response
{
public:
    UsersToRoomsChartResponse();
    UsersToRoomsChartResponse(int requestId, const UsersToRoomsChart& chart);
    ~UsersToRoomsChartResponse() override;

    const UsersToRoomsChart& chart() const { return m_chart; }

    ArgList toArgs() const override;
    QString toString() const override;

    static UsersToRoomsChartResponse fromArgs(const ArgList& args);

private:
    UsersToRoomsChart m_chart;
};

} // namespace client_server_protocol
