/*
 * Brings back the outcome of a forced password change: request id, error, user id and new
 * temporary password, in that order. All four are written, and all four are required on read, also
 * when the error reports a failure. The password text is kept out of the diagnostics by a mask in
 * the log and by printing its length in toString().
 */
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ForceUserToChangeItsPasswordResponse::ForceUserToChangeItsPasswordResponse()
    : Response(NetworkMessageType::ForceUserToChangeItsPasswordResponse)
{ }

ForceUserToChangeItsPasswordResponse::ForceUserToChangeItsPasswordResponse(
    int requestId, const ResponseError& error, qint64 userId, const QString& newTemporaryPassword)
    : Response(NetworkMessageType::ForceUserToChangeItsPasswordResponse, requestId, error)
    , m_userId(userId)
    , m_newTemporaryPassword(newTemporaryPassword)
{ }

ForceUserToChangeItsPasswordResponse::~ForceUserToChangeItsPasswordResponse() = default;

ArgList ForceUserToChangeItsPasswordResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_userId);
    args.appendString(m_newTemporaryPassword);
    return args;
}

ForceUserToChangeItsPasswordResponse ForceUserToChangeItsPasswordResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const qint64 userId = reader.nextInt64();
    const QString newTemporaryPassword = reader.nextString();
    if (reader.hasError()) {
        // Counting from 0, the elements are request id, error, user id and password, so 3 is the
        // password. An element added before it would shift the index and put the password in the
        // log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 3 });
        return ForceUserToChangeItsPasswordResponse();
    }
    return ForceUserToChangeItsPasswordResponse(requestId, error, userId, newTemporaryPassword);
}

QString ForceUserToChangeItsPasswordResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // A length of 0 shows that the password is empty, without revealing the text when there is
    // one.
    helper.append(
        QStringLiteral("m_newTemporaryPassword.length()"), qint64(m_newTemporaryPassword.length()));
    return helper.toString();
}

} // namespace client_server_protocol
