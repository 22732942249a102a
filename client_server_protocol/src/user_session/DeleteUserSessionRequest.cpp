/*
 * Carries the hash of a session id, preceded by the request id, to ask for that session to be
 * deleted. toArgs() and fromArgs() share this order, and the hash travels as raw bytes.
 */
#include "client_server_protocol/src/user_session/DeleteUserSessionRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

DeleteUserSessionRequest::DeleteUserSessionRequest()
    : Request(NetworkMessageType::DeleteUserSessionRequest)
{ }

DeleteUserSessionRequest::DeleteUserSessionRequest(
    int requestId, const QByteArray& userSessionIdHash)
    : Request(NetworkMessageType::DeleteUserSessionRequest, requestId)
    , m_userSessionIdHash(userSessionIdHash)
{ }

ArgList DeleteUserSessionRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_userSessionIdHash);
    return args;
}

DeleteUserSessionRequest DeleteUserSessionRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray userSessionIdHash = reader.nextByteArray();
    if (reader.hasError()) {
        // The log line has the reader's own error text and not the argument list, so the received
        // hash is not dumped by this call.
        qCritical() << reader.errorText();
        return DeleteUserSessionRequest();
    }
    // Neither the length nor the content of the hash is checked here, so a non-null request may
    // still name no existing session.
    return DeleteUserSessionRequest(requestId, userSessionIdHash);
}

QString DeleteUserSessionRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // The hash is passed to the text in full, without a mask.
    helper.append(QStringLiteral("userSessionIdHash"), m_userSessionIdHash);
    return helper.toString();
}

} // namespace client_server_protocol
