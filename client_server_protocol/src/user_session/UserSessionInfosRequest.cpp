/*
 * Encodes and decodes the request for a user's sessions as two elements, the request id and then
 * the user id. Because ArgReader walks the list by position, fromArgs must read in the order in
 * which toArgs appends.
 */
#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSessionInfosRequest::UserSessionInfosRequest()
    : Request(NetworkMessageType::UserSessionInfosRequest)
    , m_userId(0)
{ }

UserSessionInfosRequest::UserSessionInfosRequest(int requestId, qint64 userId)
    : Request(NetworkMessageType::UserSessionInfosRequest, requestId)
    , m_userId(userId)
{ }

// Request 5 for user 42 becomes the int32 5 followed by the int64 42.
ArgList UserSessionInfosRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    return args;
}

UserSessionInfosRequest UserSessionInfosRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    // One check after both reads is enough, since the values are not used before it; on error they
    // are dropped in favor of a default-constructed request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSessionInfosRequest();
    }
    return UserSessionInfosRequest(requestId, userId);
}

QString UserSessionInfosRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}

} // namespace client_server_protocol
