/*
 * Packs a set of room ids into an ArgList and unpacks it again, to ask for several rooms in one
 * request. The ids travel as one int64 list after the request id, so the number of arguments stays
 * at two however many rooms are wanted.
 */
#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RoomsByRoomIdsRequest::RoomsByRoomIdsRequest()
    : Request(NetworkMessageType::RoomsByRoomIdsRequest)
{ }

RoomsByRoomIdsRequest::RoomsByRoomIdsRequest(int requestId, const FlatSet<qint64>& roomIds)
    : Request(NetworkMessageType::RoomsByRoomIdsRequest, requestId)
    , m_roomIds(roomIds)
{ }

RoomsByRoomIdsRequest::~RoomsByRoomIdsRequest() = default;

ArgList RoomsByRoomIdsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_roomIds);
    return args;
}

QString RoomsByRoomIdsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The label is an accessor call because the request id is not a member of this class but comes
    // from the base.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomIds"), m_roomIds);
    return helper.toString();
}

RoomsByRoomIdsRequest RoomsByRoomIdsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QList<qint64> roomIdsValue = reader.nextInt64List();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomsByRoomIdsRequest();
    }
    // The wire form is a plain list; the set is built only once both reads are known to have
    // worked.
    const FlatSet<qint64> roomIds = FlatSet<qint64>(roomIdsValue);
    return RoomsByRoomIdsRequest(requestId, roomIds);
}

} // namespace client_server_protocol
