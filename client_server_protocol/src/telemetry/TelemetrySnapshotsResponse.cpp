/*
 * Handles a reply whose encoded form is the request id alone. The value constructor fills in a
 * default ResponseError, and since toArgs() writes no error, a decoded reply has that same
 * default.
 */
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

TelemetrySnapshotsResponse::TelemetrySnapshotsResponse()
    : Response(NetworkMessageType::TelemetrySnapshotsResponse)
{ }

TelemetrySnapshotsResponse::TelemetrySnapshotsResponse(int requestId)
    : Response(NetworkMessageType::TelemetrySnapshotsResponse, requestId, ResponseError())
{ }

ArgList TelemetrySnapshotsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

TelemetrySnapshotsResponse TelemetrySnapshotsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TelemetrySnapshotsResponse();
    }
    return TelemetrySnapshotsResponse(requestId);
}

QString TelemetrySnapshotsResponse::toString() const
{
    // No fields are appended, as this class adds none to Response; the base text is all the detail
    // there is.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
