/*
 * Identifies one user by id in a request to force a password change. The wire form is a 32-bit
 * request id followed by a 64-bit user id, and fromArgs() reads the same widths in the same order.
 * The request holds no password; the new temporary one comes back in the matching response.
 */
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ForceUserToChangeItsPasswordRequest::ForceUserToChangeItsPasswordRequest()
    : Request(NetworkMessageType::ForceUserToChangeItsPasswordRequest)
{ }

ForceUserToChangeItsPasswordRequest::ForceUserToChangeItsPasswordRequest(
    int requestId, qint64 userId)
    : Request(NetworkMessageType::ForceUserToChangeItsPasswordRequest, requestId)
    , m_userId(userId)
{ }

ForceUserToChangeItsPasswordRequest::~ForceUserToChangeItsPasswordRequest() = default;

ArgList ForceUserToChangeItsPasswordRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    return args;
}

ForceUserToChangeItsPasswordRequest ForceUserToChangeItsPasswordRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    // Has to come before userId is used, since a failed read gives no id to act on. The default
    // message leaves the member at 0.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ForceUserToChangeItsPasswordRequest();
    }
    return ForceUserToChangeItsPasswordRequest(requestId, userId);
}

QString ForceUserToChangeItsPasswordRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}

} // namespace client_server_protocol
