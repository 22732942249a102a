#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for up to a number of telemetry snapshots.
class TelemetrySnapshotsRequest : public Request
{
public:
    TelemetrySnapshotsRequest();
    TelemetrySnapshotsRequest(int requestId, int maxSnapshotsCount);

    ArgList toArgs() const override;
    static TelemetrySnapshotsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint32 maxSnapshotsCount() const { return m_maxSnapshotsCount; }

private:
    qint32 m_maxSnapshotsCount;
};

} // namespace client_server_protocol
