/*
 * Carries a user session id from client to server, behind the request id. The session id is kept
 * out of the text produced here: a failed decode logs a masked list, and toString gives only its
 * length.
 */
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// The session id is a credential: the failure log shows only its type and size.
const QList<int> SecretIndexes = { 1 };

} // namespace

InitConnectionRequest::InitConnectionRequest()
    : Request(NetworkMessageType::InitConnectionRequest)
{ }

InitConnectionRequest::InitConnectionRequest(int requestId, const QByteArray& userSessionId)
    : Request(NetworkMessageType::InitConnectionRequest, requestId)
    , m_userSessionId(userSessionId)
{ }

ArgList InitConnectionRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // This position is tied to SecretIndexes. If the session id moves to another index without a
    // change there, the failure log masks the wrong element.
    args.appendByteArray(m_userSessionId);
    return args;
}

InitConnectionRequest InitConnectionRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray userSessionId;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &userSessionId)) {
        // Masking is needed even though decoding failed: the list may hold a valid session id
        // while only the request id is unreadable.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded(SecretIndexes);
        return InitConnectionRequest();
    }
    return InitConnectionRequest(requestId, userSessionId);
}

QString InitConnectionRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userSessionId.size()"), qint64(m_userSessionId.size()));
    return helper.toString();
}

} // namespace client_server_protocol
