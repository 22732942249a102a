/*
 * Codes the request that sets new basic private room permissions. An instance made from an id and
 * permissions goes through toArgs into a list of two elements, and fromArgs takes them out in the
 * same order. Decoding has two stages, reading the elements and then parsing the permission bytes,
 * and a failure in either gives the null request rather than a partly filled one.
 */
#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetBasicPrivateRoomPermissionsRequest::SetBasicPrivateRoomPermissionsRequest()
    : Request(NetworkMessageType::SetBasicPrivateRoomPermissionsRequest)
{ }

SetBasicPrivateRoomPermissionsRequest::SetBasicPrivateRoomPermissionsRequest(
    int requestId, const RoomPermissions& basicPrivateRoomPermissions)
    : Request(NetworkMessageType::SetBasicPrivateRoomPermissionsRequest, requestId)
    , m_basicPrivateRoomPermissions(basicPrivateRoomPermissions)
{ }

SetBasicPrivateRoomPermissionsRequest::~SetBasicPrivateRoomPermissionsRequest() = default;

ArgList SetBasicPrivateRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The permissions travel as one opaque element, so a change in their byte form affects
    // RoomPermissions alone and not the layout of this list.
    args.appendByteArray(m_basicPrivateRoomPermissions.toByteArray());
    return args;
}

SetBasicPrivateRoomPermissionsRequest SetBasicPrivateRoomPermissionsRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray basicPrivateRoomPermissionsElement = reader.nextByteArray();
    // Covers the id and the bytes together; parsing must wait until both reads are known to have
    // worked.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetBasicPrivateRoomPermissionsRequest();
    }
    RoomPermissions basicPrivateRoomPermissions;
    if (!RoomPermissions::fromByteArray(
            basicPrivateRoomPermissionsElement, &basicPrivateRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The request id is lost here, so a caller cannot match the null request to the one that
        // was sent.
        return SetBasicPrivateRoomPermissionsRequest();
    }
    return SetBasicPrivateRoomPermissionsRequest(requestId, basicPrivateRoomPermissions);
}

QString SetBasicPrivateRoomPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The null flag is logged because a null request also has permissions to print, and they would
    // look like real ones.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_basicPrivateRoomPermissions.toString()"),
        m_basicPrivateRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
