#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

namespace client_server_protocol {

/// The users-to-rooms chart of the requesting user; a null chart in a response that is not
/// null tells the client that its own chart is current.
///
/// The chart is written to its bytes when the response is made: a user in many rooms has a
/// chart of megabytes, written in tens of milliseconds (2,000 rooms: 15 MB, over 200 ms), and
/// the server makes the response on a pool thread, while toArgs() runs on the connection's
/// worker thread, which every other connection of that thread waits for.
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
    /// With the chart's bytes as they came, so that a decoded answer is not encoded again.
    UsersToRoomsChartResponse(int requestId, const UsersToRoomsChart& chart, QByteArray chartBytes);

    UsersToRoomsChart m_chart;
    /// The chart's bytes as the message carries them, empty for a null chart.
    QByteArray m_chartBytes;
};

} // namespace client_server_protocol
