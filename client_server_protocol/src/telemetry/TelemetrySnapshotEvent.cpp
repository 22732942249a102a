/*
 * Wraps a serialized TelemetrySnapshot in a one-element argument list and unwraps it again.
 * toArgs() does not write the null flag, so check isNull() before encoding: a null event would
 * come back as a non-null one once its bytes are read.
 */
#include "client_server_protocol/src/telemetry/TelemetrySnapshotEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

TelemetrySnapshotEvent::TelemetrySnapshotEvent()
    : NetworkMessage(NetworkMessageType::TelemetrySnapshotEvent, true)
{ }

TelemetrySnapshotEvent::TelemetrySnapshotEvent(const TelemetrySnapshot& telemetrySnapshot)
    : NetworkMessage(NetworkMessageType::TelemetrySnapshotEvent, false)
    , m_telemetrySnapshot(telemetrySnapshot)
{ }

ArgList TelemetrySnapshotEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_telemetrySnapshot.toByteArray());
    return args;
}

TelemetrySnapshotEvent TelemetrySnapshotEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray serializedSnapshot = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TelemetrySnapshotEvent();
    }
    // The reader can tell that the element is a byte array, but not whether those bytes form a
    // snapshot; that is left to TelemetrySnapshot.
    return TelemetrySnapshotEvent(TelemetrySnapshot::fromByteArray(serializedSnapshot));
}

QString TelemetrySnapshotEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_telemetrySnapshot.toString()"), m_telemetrySnapshot.toString());
    return helper.toString();
}

} // namespace client_server_protocol
