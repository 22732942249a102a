/*
 * Carries the setting that says whether users may remove themselves from a room. An ArgList made
 * by toArgs has three positional values: request id as int32, room id as int64 and the flag as
 * bool. fromArgs expects exactly these types in this order, and logs the list when they cannot be
 * read.
 */
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Room id 0 and false are placeholders; a caller of fromArgs gets them when decoding fails.
SetCanUsersSelfRemoveFromRoomRequest::SetCanUsersSelfRemoveFromRoomRequest()
    : Request(NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest)
    , m_roomId(0)
    , m_canUsersSelfRemoveFromRoom(false)
{ }

SetCanUsersSelfRemoveFromRoomRequest::SetCanUsersSelfRemoveFromRoomRequest(
    int requestId, qint64 roomId, bool canUsersSelfRemoveFromRoom)
    : Request(NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest, requestId)
    , m_roomId(roomId)
    , m_canUsersSelfRemoveFromRoom(canUsersSelfRemoveFromRoom)
{ }

SetCanUsersSelfRemoveFromRoomRequest::~SetCanUsersSelfRemoveFromRoomRequest() = default;

ArgList SetCanUsersSelfRemoveFromRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_canUsersSelfRemoveFromRoom);
    return args;
}

QString SetCanUsersSelfRemoveFromRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_canUsersSelfRemoveFromRoom"), m_canUsersSelfRemoveFromRoom);
    return helper.toString();
}

SetCanUsersSelfRemoveFromRoomRequest SetCanUsersSelfRemoveFromRoomRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const bool canUsersSelfRemoveFromRoom = reader.nextBool();
    // All three values are still unchecked up to here. For example, a list with a good request id
    // and room id but no readable flag is rejected as a whole, so a missing flag is not taken for
    // false.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetCanUsersSelfRemoveFromRoomRequest();
    }
    return SetCanUsersSelfRemoveFromRoomRequest(requestId, roomId, canUsersSelfRemoveFromRoom);
}

} // namespace client_server_protocol
