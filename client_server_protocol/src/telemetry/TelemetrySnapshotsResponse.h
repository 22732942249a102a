#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// The bare acknowledgement of a TelemetrySnapshotsRequest: the request id alone, no error.
class TelemetrySnapshotsResponse : public Response
{
public:
    TelemetrySnapshotsResponse();
    explicit TelemetrySnapshotsResponse(int requestId);

    ArgList toArgs() const override;
    static TelemetrySnapshotsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
