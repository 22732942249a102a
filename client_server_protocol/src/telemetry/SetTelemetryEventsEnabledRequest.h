#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Switches the stream of telemetry events on or off.
class SetTelemetryEventsEnabledRequest : public Request
{
public:
    SetTelemetryEventsEnabledRequest();
    SetTelemetryEventsEnabledRequest(int requestId, bool isTelemetryEventsEnabled);

    ArgList toArgs() const override;
    static SetTelemetryEventsEnabledRequest fromArgs(const ArgList& args);
    QString toString() const override;

    bool isTelemetryEventsEnabled() const { return m_isTelemetryEventsEnabled; }

private:
    bool m_isTelemetryEventsEnabled;
};

class SetTelemetryEventsEnabledResponse : public Response
{
public:
    SetTelemetryEventsEnabledResponse();
    SetTelemetryEventsEnabledResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static SetTelemetryEventsEnabledResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
