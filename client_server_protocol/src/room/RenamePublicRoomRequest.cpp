/*
 * Carries a room id and a new room name between a rename request and an ArgList. toArgs appends
 * the request id, the room id and the name; fromArgs reads by position, so a reordering in one
 * method needs the same reordering in the other.
 */
#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Gives room id 0 and a null name, the state fromArgs falls back to on unreadable input.
RenamePublicRoomRequest::RenamePublicRoomRequest()
    : Request(NetworkMessageType::RenamePublicRoomRequest)
    , m_roomId(0)
{ }

RenamePublicRoomRequest::RenamePublicRoomRequest(
    int requestId, qint64 roomId, const QString& roomName)
    : Request(NetworkMessageType::RenamePublicRoomRequest, requestId)
    , m_roomId(roomId)
    , m_roomName(roomName)
{ }

RenamePublicRoomRequest::~RenamePublicRoomRequest() = default;

ArgList RenamePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendString(m_roomName);
    return args;
}

QString RenamePublicRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_roomName"), m_roomName);
    return helper.toString();
}

RenamePublicRoomRequest RenamePublicRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QString roomName = reader.nextString();
    // One check serves all three reads. If only the name is bad, the room id that was read
    // correctly is dropped too.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RenamePublicRoomRequest();
    }
    return RenamePublicRoomRequest(requestId, roomId, roomName);
}

} // namespace client_server_protocol
