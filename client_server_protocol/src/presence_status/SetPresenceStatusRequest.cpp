/*
 * Carries a presence status as its one-byte number behind the request id, and turns the byte back
 * into a status on arrival. Both ends rely on the same order and widths: 32 bits, then 8. Reading
 * can fail on the list itself, which is logged and gives the default request, while an odd status
 * number is not such a failure.
 */
#include "client_server_protocol/src/presence_status/SetPresenceStatusRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetPresenceStatusRequest::SetPresenceStatusRequest()
    : Request(NetworkMessageType::SetPresenceStatusRequest)
    , m_presenceStatus(PresenceStatus::Undefined)
{ }

SetPresenceStatusRequest::SetPresenceStatusRequest(
    int requestId, const PresenceStatus& presenceStatus)
    : Request(NetworkMessageType::SetPresenceStatusRequest, requestId)
    , m_presenceStatus(presenceStatus)
{ }

ArgList SetPresenceStatusRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(m_presenceStatus.value());
    return args;
}

SetPresenceStatusRequest SetPresenceStatusRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint8 presenceStatusValue = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPresenceStatusRequest();
    }
    // Reached only when both values were read. A byte that names no status still keeps the request
    // id, so the two kinds of bad input can be told apart.
    return SetPresenceStatusRequest(requestId, PresenceStatus::fromInt(presenceStatusValue));
}

QString SetPresenceStatusRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_presenceStatus.name()"), m_presenceStatus.name());
    return helper.toString();
}

} // namespace client_server_protocol
