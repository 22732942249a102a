/*
 * Encodes and decodes a request for one room's picture, which also states a last-modified time in
 * UTC milliseconds. toArgs and fromArgs form a pair: the values are positional and carry no names,
 * so both must use the same order and widths. A list that cannot be read is logged and becomes a
 * default-built request.
 */
#include "client_server_protocol/src/room_picture/RoomPictureRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Also the result of a failed decode: room id -1 and time 0 stand in for the values that could not
// be read.
RoomPictureRequest::RoomPictureRequest()
    : Request(NetworkMessageType::RoomPictureRequest)
    , m_roomId(-1)
    , m_roomPictureLastModifiedUtcMillis(0)
{ }

RoomPictureRequest::RoomPictureRequest(
    int requestId, qint64 roomId, qint64 roomPictureLastModifiedUtcMillis)
    : Request(NetworkMessageType::RoomPictureRequest, requestId)
    , m_roomId(roomId)
    , m_roomPictureLastModifiedUtcMillis(roomPictureLastModifiedUtcMillis)
{ }

RoomPictureRequest::~RoomPictureRequest() = default;

ArgList RoomPictureRequest::toArgs() const
{
    ArgList args;
    // Request 5 for room 12 with time 1000 is written as 5, 12, 1000. The last two are both
    // 64-bit, so swapping them on one side would still decode, with the wrong meaning.
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_roomPictureLastModifiedUtcMillis);
    return args;
}

QString RoomPictureRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("roomId()"), m_roomId);
    helper.append(
        QStringLiteral("roomPictureLastModifiedUtcMillis()"), m_roomPictureLastModifiedUtcMillis);
    return helper.toString();
}

RoomPictureRequest RoomPictureRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 roomPictureLastModifiedUtcMillis = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPictureRequest();
    }
    return RoomPictureRequest(requestId, roomId, roomPictureLastModifiedUtcMillis);
}

} // namespace client_server_protocol
