/*
 * Converts a request holding an on/off flag to and from an argument list made of an int32 id and a
 * bool. fromArgs() reads both before it checks for errors, then passes them to the value
 * constructor. When either read fails, the default-constructed request is returned after a
 * critical log entry.
 */
#include "client_server_protocol/src/telemetry/SetTelemetryEventsEnabledRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Sets the flag to false because a bool member has no initial value of its own; a null request
// therefore also reads as "off" and must be told apart with isNull().
SetTelemetryEventsEnabledRequest::SetTelemetryEventsEnabledRequest()
    : Request(NetworkMessageType::SetTelemetryEventsEnabledRequest)
    , m_isTelemetryEventsEnabled(false)
{ }

SetTelemetryEventsEnabledRequest::SetTelemetryEventsEnabledRequest(
    int requestId, bool isTelemetryEventsEnabled)
    : Request(NetworkMessageType::SetTelemetryEventsEnabledRequest, requestId)
    , m_isTelemetryEventsEnabled(isTelemetryEventsEnabled)
{ }

ArgList SetTelemetryEventsEnabledRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isTelemetryEventsEnabled);
    return args;
}

SetTelemetryEventsEnabledRequest SetTelemetryEventsEnabledRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const bool isTelemetryEventsEnabled = reader.nextBool();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetTelemetryEventsEnabledRequest();
    }
    return SetTelemetryEventsEnabledRequest(requestId, isTelemetryEventsEnabled);
}

QString SetTelemetryEventsEnabledRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_isTelemetryEventsEnabled"), m_isTelemetryEventsEnabled);
    return helper.toString();
}

} // namespace client_server_protocol
