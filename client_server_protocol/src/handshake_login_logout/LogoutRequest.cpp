#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

LogoutRequest::LogoutRequest()
    : Request(NetworkMessageType::LogoutRequest)
{ }

LogoutRequest::LogoutRequest(int requestId)
    : Request(NetworkMessageType::LogoutRequest, requestId)
{ }

ArgList LogoutRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

LogoutRequest LogoutRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LogoutRequest();
    }
    return LogoutRequest(requestId);
}

QString LogoutRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

LogoutResponse::LogoutResponse()
    : Response(NetworkMessageType::LogoutResponse)
{ }

LogoutResponse::LogoutResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::LogoutResponse, requestId, error)
{ }

ArgList LogoutResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

LogoutResponse LogoutResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return LogoutResponse();
    }
    return LogoutResponse(requestId, ResponseError::fromByteArray(serializedError));
}

QString LogoutResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
