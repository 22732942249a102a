/*
 * Defines a request that carries an on/off flag and the reply to it, which has no fields beyond
 * those of the error-only template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Switches the stream of telemetry events on or off.
class SetTelemetryEventsEnabledRequest : public Request
{
public:
    SetTelemetryEventsEnabledRequest();
    SetTelemetryEventsEnabledRequest(int requestId, bool isTelemetryEventsEnabled);

    ArgList toArgs() const override;
    // When the list does not decode, logs it once as critical and returns the default-constructed
    // request, whose flag is false.
    static SetTelemetryEventsEnabledRequest fromArgs(const ArgList& args);
    QString toString() const override;

    bool isTelemetryEventsEnabled() const { return m_isTelemetryEventsEnabled; }

private:
    bool m_isTelemetryEventsEnabled;
};

class SetTelemetryEventsEnabledResponse
    : public ErrorOnlyResponse<SetTelemetryEventsEnabledResponse,
          NetworkMessageType::SetTelemetryEventsEnabledResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetTelemetryEventsEnabledResponse fromArgs(const ArgList& args)
    {
        // The location macros belong at this call, since inside decode() they would point at the
        // template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
