/*
 * Turns the request to accept a call into an argument list and back, and into text for logs. The
 * list is positional: request id as Int32, then room id and caller id as Int64. A list that cannot
 * be read yields the default request with both ids 0.
 */
#include "client_server_protocol/src/call/AcceptCallRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AcceptCallRequest::AcceptCallRequest()
    : Request(NetworkMessageType::AcceptCallRequest)
    , m_roomId(0)
    , m_callerUserId(0)
{ }

AcceptCallRequest::AcceptCallRequest(int requestId, long long roomId, long long callerUserId)
    : Request(NetworkMessageType::AcceptCallRequest, requestId)
    , m_roomId(roomId)
    , m_callerUserId(callerUserId)
{ }

ArgList AcceptCallRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Room and caller have the same wire type, so swapping them here but not in fromArgs would
    // still decode without error, with the two ids exchanged.
    args.appendInt64(m_roomId);
    args.appendInt64(m_callerUserId);
    return args;
}

AcceptCallRequest AcceptCallRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 callerUserId = reader.nextInt64();
    // One check after the last read covers all three; values read before a failure are dropped.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AcceptCallRequest();
    }
    return AcceptCallRequest(requestId, roomId, callerUserId);
}

QString AcceptCallRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Request::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_callerUserId"), m_callerUserId);
    return helper.toString();
}

} // namespace client_server_protocol
