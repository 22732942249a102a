#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/sessions_health/src/PingTimes.h"

namespace client_server_protocol {

/// The latest round-trip times per user session, keyed by the session's user id. Carries no
/// error on the wire.
class PingTimesResponse : public Response
{
public:
    PingTimesResponse();
    PingTimesResponse(int requestId, const PingTimes& pingTimes);

    ArgList toArgs() const override;
    /// Fails only without a request id; a malformed pair enters with key 0 or an empty list.
    static PingTimesResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const PingTimes& pingTimes() const { return m_pingTimes; }

private:
    PingTimes m_pingTimes;
};

} // namespace client_server_protocol
