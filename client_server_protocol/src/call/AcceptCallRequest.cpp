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

AcceptCallResponse::AcceptCallResponse()
    : Response(NetworkMessageType::AcceptCallResponse)
{ }

AcceptCallResponse::AcceptCallResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::AcceptCallResponse, requestId, error)
{ }

ArgList AcceptCallResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

AcceptCallResponse AcceptCallResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AcceptCallResponse();
    }
    return AcceptCallResponse(requestId, ResponseError::fromByteArray(serializedError));
}

QString AcceptCallResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
