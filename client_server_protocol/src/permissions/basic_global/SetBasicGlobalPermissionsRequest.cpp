/*
 * Carries new basic global permissions to and from a list of request id and byte array. It has no
 * user or room id, because the permissions are not tied to either. fromArgs returns a non-null
 * request only after both the argument reads and the decoding of the byte array have succeeded.
 */
#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Sets no permissions explicitly, so the null request holds a default-constructed
// GlobalPermissions.
SetBasicGlobalPermissionsRequest::SetBasicGlobalPermissionsRequest()
    : Request(NetworkMessageType::SetBasicGlobalPermissionsRequest)
{ }

SetBasicGlobalPermissionsRequest::SetBasicGlobalPermissionsRequest(
    int requestId, const GlobalPermissions& basicGlobalPermissions)
    : Request(NetworkMessageType::SetBasicGlobalPermissionsRequest, requestId)
    , m_basicGlobalPermissions(basicGlobalPermissions)
{ }

SetBasicGlobalPermissionsRequest::~SetBasicGlobalPermissionsRequest() = default;

ArgList SetBasicGlobalPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Permissions are encoded by their own class, so this method does not depend on their layout;
    // fromArgs relies on fromByteArray accepting this form.
    args.appendByteArray(m_basicGlobalPermissions.toByteArray());
    return args;
}

SetBasicGlobalPermissionsRequest SetBasicGlobalPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicGlobalPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetBasicGlobalPermissionsRequest();
    }
    GlobalPermissions basicGlobalPermissions;
    // Runs only after the reader check has passed, and each failing branch returns at once, so a
    // bad list is logged once.
    if (!GlobalPermissions::fromByteArray(basicGlobalPermissionsElement, &basicGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetBasicGlobalPermissionsRequest();
    }
    return SetBasicGlobalPermissionsRequest(requestId, basicGlobalPermissions);
}

QString SetBasicGlobalPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(
        QStringLiteral("m_basicGlobalPermissions.toString()"), m_basicGlobalPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
