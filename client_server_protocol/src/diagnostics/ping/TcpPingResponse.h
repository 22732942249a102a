#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Echoes the client's clock reading with the server's. Carries no error on the wire.
class TcpPingResponse : public Response
{
public:
    TcpPingResponse();
    TcpPingResponse(
        int requestId, qint64 clientTimestampUtcInMillis, qint64 serverTimestampUtcInMillis);
    /// Both timestamps 0; the error stays in the object and is not sent.
    TcpPingResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    /// The server timestamp is optional (0 when absent).
    static TcpPingResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 clientTimestampUtcInMillis() const { return m_clientTimestampUtcInMillis; }
    qint64 serverTimestampUtcInMillis() const { return m_serverTimestampUtcInMillis; }

private:
    qint64 m_clientTimestampUtcInMillis;
    qint64 m_serverTimestampUtcInMillis;
};

} // namespace client_server_protocol
