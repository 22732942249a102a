#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// A round-trip probe over the TCP connection, with the round trip of the previous probe.
class TcpPingRequest : public Request
{
public:
    TcpPingRequest();
    TcpPingRequest(
        int requestId, qint64 clientTimestampUtcInMillis, short previousRoundTripTimeInMillis);

    ArgList toArgs() const override;
    /// The previous round trip is optional (0 when absent).
    static TcpPingRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 clientTimestampUtcInMillis() const { return m_clientTimestampUtcInMillis; }
    qint16 previousRoundTripTimeInMillis() const { return m_previousRoundTripTimeInMillis; }

private:
    qint64 m_clientTimestampUtcInMillis;
    qint16 m_previousRoundTripTimeInMillis;
};

} // namespace client_server_protocol
