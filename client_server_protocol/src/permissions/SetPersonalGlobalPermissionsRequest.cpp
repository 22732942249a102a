/*
 * Carries one user's personal global permissions between a typed request and an argument list. The
 * permissions travel as a single byte array, so fromArgs works in two stages: it first reads the
 * raw arguments, then decodes the byte array into a GlobalPermissions. A failure at either stage
 * is logged and gives the null request, so a caller tells success from failure through isNull().
 */
#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Leaves the user id to its in-class initialiser, which makes it 0, and the permissions to their
// default constructor.
SetPersonalGlobalPermissionsRequest::SetPersonalGlobalPermissionsRequest()
    : Request(NetworkMessageType::SetPersonalGlobalPermissionsRequest)
{ }

SetPersonalGlobalPermissionsRequest::SetPersonalGlobalPermissionsRequest(
    int requestId, qint64 userId, const GlobalPermissions& personalGlobalPermissions)
    : Request(NetworkMessageType::SetPersonalGlobalPermissionsRequest, requestId)
    , m_userId(userId)
    , m_personalGlobalPermissions(personalGlobalPermissions)
{ }

SetPersonalGlobalPermissionsRequest::~SetPersonalGlobalPermissionsRequest() = default;

ArgList SetPersonalGlobalPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendByteArray(m_personalGlobalPermissions.toByteArray());
    return args;
}

SetPersonalGlobalPermissionsRequest SetPersonalGlobalPermissionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 userId = reader.nextInt64();
    const QByteArray personalGlobalPermissionsElement = reader.nextByteArray();
    // One check covers the three reads above; their results must not be used before it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPersonalGlobalPermissionsRequest();
    }
    GlobalPermissions personalGlobalPermissions;
    // The byte array can be present and still not hold valid permissions, so this needs its own
    // check. The branch above has already returned on failure, which keeps it to one log entry per
    // bad list.
    if (!GlobalPermissions::fromByteArray(
            personalGlobalPermissionsElement, &personalGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPersonalGlobalPermissionsRequest();
    }
    return SetPersonalGlobalPermissionsRequest(requestId, userId, personalGlobalPermissions);
}

QString SetPersonalGlobalPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_personalGlobalPermissions.toString()"),
        m_personalGlobalPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
