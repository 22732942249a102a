/*
 * Carries the permissions set for a room itself, with no user id, as request id, room id and a
 * byte array. toArgs encodes the permissions into the byte array and fromArgs reverses this after
 * the plain arguments have been read. An error in the arguments or in the encoded permissions ends
 * in the same result, a log entry and the null request.
 */
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The room id is 0 here through its in-class initialiser.
SetSpecificRoomPermissionsRequest::SetSpecificRoomPermissionsRequest()
    : Request(NetworkMessageType::SetSpecificRoomPermissionsRequest)
{ }

SetSpecificRoomPermissionsRequest::SetSpecificRoomPermissionsRequest(
    int requestId, qint64 roomId, const RoomPermissions& specificRoomPermissions)
    : Request(NetworkMessageType::SetSpecificRoomPermissionsRequest, requestId)
    , m_roomId(roomId)
    , m_specificRoomPermissions(specificRoomPermissions)
{ }

SetSpecificRoomPermissionsRequest::~SetSpecificRoomPermissionsRequest() = default;

ArgList SetSpecificRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(m_specificRoomPermissions.toByteArray());
    return args;
}

SetSpecificRoomPermissionsRequest SetSpecificRoomPermissionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    // The reader moves forward with each call, so a new field must be read at the same place in
    // the sequence where toArgs appends it.
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QByteArray specificRoomPermissionsElement = reader.nextByteArray();
    // Checked before the permissions are decoded, so that fromByteArray is not given the result of
    // a failed read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetSpecificRoomPermissionsRequest();
    }
    RoomPermissions specificRoomPermissions;
    if (!RoomPermissions::fromByteArray(specificRoomPermissionsElement, &specificRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetSpecificRoomPermissionsRequest();
    }
    return SetSpecificRoomPermissionsRequest(requestId, roomId, specificRoomPermissions);
}

QString SetSpecificRoomPermissionsRequest::toString() const
{
    // Q_FUNC_INFO has to be expanded in this member function, since the class name in the log form
    // is taken from its signature.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_specificRoomPermissions.toString()"),
        m_specificRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
