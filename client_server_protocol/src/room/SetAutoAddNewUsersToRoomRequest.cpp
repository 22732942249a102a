/*
 * Converts the request that switches automatic adding of new users to a room on or off. The
 * ArgList holds the request id, the room id and the flag, in that order for both toArgs and
 * fromArgs. The flag is the wanted value and not a toggle, so it is sent for both true and false.
 */
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Both fields are set because built-in types would otherwise stay uninitialized. Room id 0 with
// false is also what a failed fromArgs returns.
SetAutoAddNewUsersToRoomRequest::SetAutoAddNewUsersToRoomRequest()
    : Request(NetworkMessageType::SetAutoAddNewUsersToRoomRequest)
    , m_roomId(0)
    , m_autoAddNewUsersToRoom(false)
{ }

SetAutoAddNewUsersToRoomRequest::SetAutoAddNewUsersToRoomRequest(
    int requestId, qint64 roomId, bool autoAddNewUsersToRoom)
    : Request(NetworkMessageType::SetAutoAddNewUsersToRoomRequest, requestId)
    , m_roomId(roomId)
    , m_autoAddNewUsersToRoom(autoAddNewUsersToRoom)
{ }

SetAutoAddNewUsersToRoomRequest::~SetAutoAddNewUsersToRoomRequest() = default;

ArgList SetAutoAddNewUsersToRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_autoAddNewUsersToRoom);
    return args;
}

QString SetAutoAddNewUsersToRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_autoAddNewUsersToRoom"), m_autoAddNewUsersToRoom);
    return helper.toString();
}

SetAutoAddNewUsersToRoomRequest SetAutoAddNewUsersToRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const bool autoAddNewUsersToRoom = reader.nextBool();
    // Needed before the flag is used, as a false from a failed read would look like a real request
    // to switch the setting off.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetAutoAddNewUsersToRoomRequest();
    }
    return SetAutoAddNewUsersToRoomRequest(requestId, roomId, autoAddNewUsersToRoom);
}

} // namespace client_server_protocol
