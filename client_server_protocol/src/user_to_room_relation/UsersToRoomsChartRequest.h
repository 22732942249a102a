/*
 * Message that carries a request id and a byte-array checksum to ask for the users-to-rooms chart.
 * UsersToRoomsChartResponse is the answer, and its null chart means that the client's own chart is
 * current.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

class UsersToRoomsChartRequest : public Request
{
public:
    UsersToRoomsChartRequest();
    UsersToRoomsChartRequest(int requestId, const QByteArray& slaveChartChecksum);
    ~UsersToRoomsChartRequest() override;

    // The reference points into this message, so copy the value if it must outlive the message.
    const QByteArray& slaveChartChecksum() const { return m_slaveChartChecksum; }

    ArgList toArgs() const override;
    QString toString() const override;

    static UsersToRoomsChartRequest fromArgs(const ArgList& args);

private:
    QByteArray m_slaveChartChecksum;
};

} // namespace client_server_protocol
