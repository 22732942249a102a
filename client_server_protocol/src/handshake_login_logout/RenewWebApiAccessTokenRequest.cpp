/*
 * Converts a token renewal request to and from a list of three elements, the request id, the
 * target user id and the expiry time, and renders it as text for logs. toArgs and fromArgs agree
 * on positions only by convention, and the last two share a type, so swapping them on one side
 * would go unnoticed by the type checks.
 */
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

RenewWebApiAccessTokenRequest::RenewWebApiAccessTokenRequest()
    : Request(NetworkMessageType::RenewWebApiAccessTokenRequest)
    , m_targetUserId(0)
    , m_expireUtcInMillis(0)
{ }

RenewWebApiAccessTokenRequest::RenewWebApiAccessTokenRequest(
    int requestId, qint64 targetUserId, qint64 expireUtcInMillis)
    : Request(NetworkMessageType::RenewWebApiAccessTokenRequest, requestId)
    , m_targetUserId(targetUserId)
    , m_expireUtcInMillis(expireUtcInMillis)
{ }

ArgList RenewWebApiAccessTokenRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_targetUserId);
    args.appendInt64(m_expireUtcInMillis);
    return args;
}

RenewWebApiAccessTokenRequest RenewWebApiAccessTokenRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 targetUserId = 0;
    qint64 expireUtcInMillis = 0;
    // All three elements are required: a list of two fails at index 2. Reading stops at the first
    // failure, and elements past index 2 are not looked at.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &targetUserId)
        || !args.getInt64(2, &expireUtcInMillis)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The caller gets no separate error code, just a default-constructed request with target
        // user 0 and expiry 0.
        return RenewWebApiAccessTokenRequest();
    }
    return RenewWebApiAccessTokenRequest(requestId, targetUserId, expireUtcInMillis);
}

QString RenewWebApiAccessTokenRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_targetUserId"), m_targetUserId);
    helper.append(QStringLiteral("m_expireUtcInMillis"), m_expireUtcInMillis);
    return helper.toString();
}

} // namespace client_server_protocol
