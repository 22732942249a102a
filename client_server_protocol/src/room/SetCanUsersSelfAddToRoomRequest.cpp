/*
 * Carries the setting that says whether users may add themselves to a room. toArgs lays it out as
 * request id, room id and flag, and fromArgs takes the values back in that order. The reader
 * collects any failure along the way, and it is looked at once, after the last read.
 */
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Default state with room id 0 and the permission off, also used by fromArgs as its result for a
// malformed list.
SetCanUsersSelfAddToRoomRequest::SetCanUsersSelfAddToRoomRequest()
    : Request(NetworkMessageType::SetCanUsersSelfAddToRoomRequest)
    , m_roomId(0)
    , m_canUsersSelfAddToRoom(false)
{ }

SetCanUsersSelfAddToRoomRequest::SetCanUsersSelfAddToRoomRequest(
    int requestId, qint64 roomId, bool canUsersSelfAddToRoom)
    : Request(NetworkMessageType::SetCanUsersSelfAddToRoomRequest, requestId)
    , m_roomId(roomId)
    , m_canUsersSelfAddToRoom(canUsersSelfAddToRoom)
{ }

SetCanUsersSelfAddToRoomRequest::~SetCanUsersSelfAddToRoomRequest() = default;

ArgList SetCanUsersSelfAddToRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendBool(m_canUsersSelfAddToRoom);
    return args;
}

QString SetCanUsersSelfAddToRoomRequest::toString() const
{
    // Q_FUNC_INFO expands to the signature of the enclosing function, so it has to be used in this
    // method to yield this class's name.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_canUsersSelfAddToRoom"), m_canUsersSelfAddToRoom);
    return helper.toString();
}

SetCanUsersSelfAddToRoomRequest SetCanUsersSelfAddToRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const bool canUsersSelfAddToRoom = reader.nextBool();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetCanUsersSelfAddToRoomRequest();
    }
    return SetCanUsersSelfAddToRoomRequest(requestId, roomId, canUsersSelfAddToRoom);
}

} // namespace client_server_protocol
