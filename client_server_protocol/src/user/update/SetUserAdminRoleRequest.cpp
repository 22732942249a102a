/*
 * Encodes a request that pairs a user id with an admin flag. The three elements, request id, user
 * id and flag, are read in the order they are written. The two directions mirror each other, so a
 * new element has to be added to both at the same place.
 */
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserAdminRoleRequest::SetUserAdminRoleRequest()
    : Request(NetworkMessageType::SetUserAdminRoleRequest)
{ }

SetUserAdminRoleRequest::SetUserAdminRoleRequest(int requestId, qint64 userId, bool isAdmin)
    : Request(NetworkMessageType::SetUserAdminRoleRequest, requestId)
    , m_userId(userId)
    , m_isAdmin(isAdmin)
{ }

SetUserAdminRoleRequest::~SetUserAdminRoleRequest() = default;

ArgList SetUserAdminRoleRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendBool(m_isAdmin);
    return args;
}

SetUserAdminRoleRequest SetUserAdminRoleRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const bool isAdmin = reader.nextBool();
    // Without this check, a list that lacks the flag could be taken for a request with isAdmin
    // false, which is a meaningful value and not a sign of failure.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserAdminRoleRequest();
    }
    return SetUserAdminRoleRequest(requestId, userId, isAdmin);
}

QString SetUserAdminRoleRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_isAdmin"), m_isAdmin);
    return helper.toString();
}

} // namespace client_server_protocol
