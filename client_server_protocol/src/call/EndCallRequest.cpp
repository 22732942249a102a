/*
 * Serializes, parses and prints the request to end a call. The body holds the request id, the
 * room, the caller and, as the last entry, the reason as an Int8. fromArgs reads in exactly that
 * order and passes the reason number through CallEndReason::fromInt before building the request.
 */
#include "client_server_protocol/src/call/EndCallRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The reason falls back to Unknown through its default constructor.
EndCallRequest::EndCallRequest()
    : Request(NetworkMessageType::EndCallRequest)
    , m_roomId(0)
    , m_callerUserId(0)
{ }

EndCallRequest::EndCallRequest(
    int requestId, long long roomId, long long callerUserId, CallEndReason callEndReason)
    : Request(NetworkMessageType::EndCallRequest, requestId)
    , m_roomId(roomId)
    , m_callerUserId(callerUserId)
    , m_callEndReason(callEndReason)
{ }

ArgList EndCallRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_callerUserId);
    args.appendInt8(m_callEndReason.value());
    return args;
}

EndCallRequest EndCallRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 callerUserId = reader.nextInt64();
    const qint8 callEndReasonValue = reader.nextInt8();
    // Checked before any value is used: a list that breaks off before the reason gives the default
    // request, even if the ids were read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return EndCallRequest();
    }
    return EndCallRequest(
        requestId, roomId, callerUserId, CallEndReason::fromInt(int(callEndReasonValue)));
}

QString EndCallRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Request::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    // Logs the identifier instead of the translated text, so log lines do not depend on the
    // display language.
    helper.append(QStringLiteral("m_callEndReason.name()"), m_callEndReason.name());
    return helper.toString();
}

} // namespace client_server_protocol
