/*
 * Converts a request with a count limit to and from a list of two int32 elements, the request id
 * and then the limit. fromArgs() checks both reads together and falls back to the
 * default-constructed request, whose limit is 0.
 */
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

TelemetrySnapshotsRequest::TelemetrySnapshotsRequest()
    : Request(NetworkMessageType::TelemetrySnapshotsRequest)
    , m_maxSnapshotsCount(0)
{ }

TelemetrySnapshotsRequest::TelemetrySnapshotsRequest(int requestId, int maxSnapshotsCount)
    : Request(NetworkMessageType::TelemetrySnapshotsRequest, requestId)
    , m_maxSnapshotsCount(maxSnapshotsCount)
{ }

ArgList TelemetrySnapshotsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Both elements have the same type, so a swapped order would go unnoticed: request 7 for 100
    // snapshots is sent as [7, 100] and would be read as request 100 for 7.
    args.appendInt32(m_maxSnapshotsCount);
    return args;
}

TelemetrySnapshotsRequest TelemetrySnapshotsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint32 maxSnapshotsCount = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TelemetrySnapshotsRequest();
    }
    // No range is applied, so zero and negative limits pass through unchanged to
    // maxSnapshotsCount().
    return TelemetrySnapshotsRequest(requestId, maxSnapshotsCount);
}

QString TelemetrySnapshotsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_maxSnapshotsCount"), m_maxSnapshotsCount);
    return helper.toString();
}

} // namespace client_server_protocol
