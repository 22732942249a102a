#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetIdleStateRequest::SetIdleStateRequest()
    : Request(NetworkMessageType::SetIdleStateRequest)
    , m_isIdleState(false)
{ }

SetIdleStateRequest::SetIdleStateRequest(int requestId, bool isIdleState)
    : Request(NetworkMessageType::SetIdleStateRequest, requestId)
    , m_isIdleState(isIdleState)
{ }

ArgList SetIdleStateRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isIdleState);
    return args;
}

SetIdleStateRequest SetIdleStateRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const bool isIdleState = reader.nextBool();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetIdleStateRequest();
    }
    return SetIdleStateRequest(requestId, isIdleState);
}

QString SetIdleStateRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_isIdleState"), m_isIdleState);
    return helper.toString();
}

SetIdleStateResponse::SetIdleStateResponse()
    : Response(NetworkMessageType::SetIdleStateResponse)
{ }

SetIdleStateResponse::SetIdleStateResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::SetIdleStateResponse, requestId, error)
{ }

ArgList SetIdleStateResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

SetIdleStateResponse SetIdleStateResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetIdleStateResponse();
    }
    return SetIdleStateResponse(requestId, ResponseError::fromByteArray(serializedError));
}

QString SetIdleStateResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
