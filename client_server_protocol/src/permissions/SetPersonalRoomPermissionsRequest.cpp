/*
 * Carries one user's personal permissions for one room to and from an argument list of four
 * elements: request id, user id, room id and the permissions as a byte array. fromArgs reads all
 * four before checking for errors, then decodes the byte array as a separate step. Only when both
 * steps succeed is a non-null request built.
 */
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Both ids come from their in-class initialisers and are 0 in the null request.
SetPersonalRoomPermissionsRequest::SetPersonalRoomPermissionsRequest()
    : Request(NetworkMessageType::SetPersonalRoomPermissionsRequest)
{ }

// User and room are adjacent parameters of the same type, so the compiler does not catch a swap.
SetPersonalRoomPermissionsRequest::SetPersonalRoomPermissionsRequest(
    int requestId, qint64 userId, qint64 roomId, const RoomPermissions& personalRoomPermissions)
    : Request(NetworkMessageType::SetPersonalRoomPermissionsRequest, requestId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_personalRoomPermissions(personalRoomPermissions)
{ }

SetPersonalRoomPermissionsRequest::~SetPersonalRoomPermissionsRequest() = default;

ArgList SetPersonalRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendInt64(m_roomId);
    args.appendByteArray(m_personalRoomPermissions.toByteArray());
    return args;
}

SetPersonalRoomPermissionsRequest SetPersonalRoomPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // User before room, as in toArgs. Reversing these two reads would still decode without an
    // error, but would apply user 5 in room 12 as user 12 in room 5.
    const qint64 userId = reader.nextInt64();
    const qint64 roomId = reader.nextInt64();
    const QByteArray personalRoomPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPersonalRoomPermissionsRequest();
    }
    RoomPermissions personalRoomPermissions;
    // Fills the local object through the pointer; on failure that object is discarded and the null
    // request is returned in its place.
    if (!RoomPermissions::fromByteArray(personalRoomPermissionsElement, &personalRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetPersonalRoomPermissionsRequest();
    }
    return SetPersonalRoomPermissionsRequest(requestId, userId, roomId, personalRoomPermissions);
}

QString SetPersonalRoomPermissionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_personalRoomPermissions.toString()"),
        m_personalRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
