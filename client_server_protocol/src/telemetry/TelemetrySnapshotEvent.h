#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/sessions_health/src/TelemetrySnapshot.h"

namespace client_server_protocol {

/// One telemetry snapshot.
class TelemetrySnapshotEvent : public NetworkMessage
{
public:
    TelemetrySnapshotEvent();
    explicit TelemetrySnapshotEvent(const TelemetrySnapshot& telemetrySnapshot);

    ArgList toArgs() const override;
    /// Snapshot bytes that do not read give the default snapshot; the event stays valid.
    static TelemetrySnapshotEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const TelemetrySnapshot& telemetrySnapshot() const { return m_telemetrySnapshot; }

private:
    TelemetrySnapshot m_telemetrySnapshot;
};

} // namespace client_server_protocol
