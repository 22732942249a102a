/*
 * Converts a room deletion request to and from an ArgList made of the request id and the room id.
 * Both methods must keep that order, as the values are matched by position and carry no names.
 */
#include "client_server_protocol/src/room/DeleteRoomRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Room id 0 is the placeholder of a default request, which fromArgs also returns on bad input.
DeleteRoomRequest::DeleteRoomRequest()
    : Request(NetworkMessageType::DeleteRoomRequest)
    , m_roomId(0)
{ }

DeleteRoomRequest::DeleteRoomRequest(int requestId, qint64 roomId)
    : Request(NetworkMessageType::DeleteRoomRequest, requestId)
    , m_roomId(roomId)
{ }

DeleteRoomRequest::~DeleteRoomRequest() = default;

ArgList DeleteRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    return args;
}

QString DeleteRoomRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}

DeleteRoomRequest DeleteRoomRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    // Checked after both reads, so a bad request id and a bad room id end the same way: one log
    // entry and a default request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DeleteRoomRequest();
    }
    return DeleteRoomRequest(requestId, roomId);
}

} // namespace client_server_protocol
