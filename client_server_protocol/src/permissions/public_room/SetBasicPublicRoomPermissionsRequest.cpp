/*
 * Codes the request that sets new basic public room permissions. toArgs writes the request id and
 * then the permissions as bytes; fromArgs reverses this by reading in the same order, checking the
 * reader, and parsing the bytes. The result is either a complete request or the null one, so
 * callers need to test isNull before they use the permissions.
 */
#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Used by fromArgs for both kinds of failure; the permissions stay at their default value.
SetBasicPublicRoomPermissionsRequest::SetBasicPublicRoomPermissionsRequest()
    : Request(NetworkMessageType::SetBasicPublicRoomPermissionsRequest)
{ }

SetBasicPublicRoomPermissionsRequest::SetBasicPublicRoomPermissionsRequest(
    int requestId, const RoomPermissions& basicPublicRoomPermissions)
    : Request(NetworkMessageType::SetBasicPublicRoomPermissionsRequest, requestId)
    , m_basicPublicRoomPermissions(basicPublicRoomPermissions)
{ }

SetBasicPublicRoomPermissionsRequest::~SetBasicPublicRoomPermissionsRequest() = default;

ArgList SetBasicPublicRoomPermissionsRequest::toArgs() const
{
    // Nothing here looks at the null flag, so encoding a null request gives a normal list of two
    // elements.
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicPublicRoomPermissions.toByteArray());
    return args;
}

SetBasicPublicRoomPermissionsRequest SetBasicPublicRoomPermissionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    // Each call moves the reader on by one element, so these two reads cannot be swapped.
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicPublicRoomPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetBasicPublicRoomPermissionsRequest();
    }
    RoomPermissions basicPublicRoomPermissions;
    // Fails when the bytes do not form permissions, even though the list itself had the right
    // elements.
    if (!RoomPermissions::fromByteArray(
            basicPublicRoomPermissionsElement, &basicPublicRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetBasicPublicRoomPermissionsRequest();
    }
    return SetBasicPublicRoomPermissionsRequest(requestId, basicPublicRoomPermissions);
}

QString SetBasicPublicRoomPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_basicPublicRoomPermissions.toString()"),
        m_basicPublicRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
