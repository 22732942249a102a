/*
 * Carries a password change as four positional arguments: request id, user id, current password
 * and new password. The two text outputs here, the decode error log and toString, are built to
 * leave the password contents out. The order of writes in toArgs, the reads in fromArgs and the
 * mask positions in the log all depend on each other.
 */
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserPasswordRequest::SetUserPasswordRequest()
    : Request(NetworkMessageType::SetUserPasswordRequest)
{ }

SetUserPasswordRequest::SetUserPasswordRequest(
    int requestId, qint64 userId, const QString& currentPassword, const QString& newPassword)
    : Request(NetworkMessageType::SetUserPasswordRequest, requestId)
    , m_userId(userId)
    , m_currentPassword(currentPassword)
    , m_newPassword(newPassword)
{ }

SetUserPasswordRequest::~SetUserPasswordRequest() = default;

ArgList SetUserPasswordRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendString(m_currentPassword);
    args.appendString(m_newPassword);
    return args;
}

SetUserPasswordRequest SetUserPasswordRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const QString currentPassword = reader.nextString();
    const QString newPassword = reader.nextString();
    if (reader.hasError()) {
        // Mask positions count from zero: 0 is the request id, 1 the user id, 2 the current
        // password and 3 the new one. A field inserted ahead of the passwords would shift them,
        // and the mask has to shift too.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2, 3 });
        return SetUserPasswordRequest();
    }
    return SetUserPasswordRequest(requestId, userId, currentPassword, newPassword);
}

QString SetUserPasswordRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // Just the lengths are printed, so the text shows whether a password is empty without giving
    // its characters.
    helper.append(QStringLiteral("m_currentPassword.length()"), qint64(m_currentPassword.length()));
    helper.append(QStringLiteral("m_newPassword.length()"), qint64(m_newPassword.length()));
    return helper.toString();
}

} // namespace client_server_protocol
