#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for the latest round-trip times of the users who share a room with the requester, at
/// most a number per session.
class PingTimesRequest : public Request
{
public:
    PingTimesRequest();
    PingTimesRequest(int requestId, int maxPingTimesCount);

    ArgList toArgs() const override;
    static PingTimesRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint32 maxPingTimesCount() const { return m_maxPingTimesCount; }

private:
    qint32 m_maxPingTimesCount;
};

} // namespace client_server_protocol
