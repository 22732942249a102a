/*
 * Converts the reply to a token renewal to and from a list of two elements, the request id and the
 * token, and renders it as text for logs. The token is kept out of both kinds of text: the failure
 * log masks index 1 and toString gives its length.
 */
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The token is a credential: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 1 };

} // namespace

// Leaves the token empty, as a reply for an unknown user does, so an empty token alone does not
// tell a failed read from a valid answer.
RenewWebApiAccessTokenResponse::RenewWebApiAccessTokenResponse()
    : Response(NetworkMessageType::RenewWebApiAccessTokenResponse)
{ }

RenewWebApiAccessTokenResponse::RenewWebApiAccessTokenResponse(
    int requestId, const QByteArray& webApiAccessToken)
    : Response(NetworkMessageType::RenewWebApiAccessTokenResponse, requestId, ResponseError())
    , m_webApiAccessToken(webApiAccessToken)
{ }

// The token must stay at index 1, where fromArgs reads it and SecretIndexes masks it.
ArgList RenewWebApiAccessTokenResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_webApiAccessToken);
    return args;
}

RenewWebApiAccessTokenResponse RenewWebApiAccessTokenResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray webApiAccessToken;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &webApiAccessToken)) {
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return RenewWebApiAccessTokenResponse();
    }
    return RenewWebApiAccessTokenResponse(requestId, webApiAccessToken);
}

QString RenewWebApiAccessTokenResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // A length of 0 in the log shows that no token was issued.
    helper.append(QStringLiteral("m_webApiAccessToken.size()"), qint64(m_webApiAccessToken.size()));
    return helper.toString();
}

} // namespace client_server_protocol
