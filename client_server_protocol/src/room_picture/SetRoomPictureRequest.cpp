/*
 * Encodes and decodes a request to set a room's picture, made of the room id, the picture bytes
 * and a set of properties. The properties have their own byte format and travel as a nested byte
 * array, so the argument list does not depend on their fields. Decoding reads the four entries,
 * checks the reader once, then rebuilds the properties. A list that cannot be read is logged and
 * gives a default-built request.
 */
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetRoomPictureRequest::SetRoomPictureRequest()
    : Request(NetworkMessageType::SetRoomPictureRequest)
    , m_roomId(-1)
{ }

SetRoomPictureRequest::SetRoomPictureRequest(int requestId, qint64 roomId,
    const QByteArray& roomPictureData, const RoomPictureProperties& roomPictureProperties)
    : Request(NetworkMessageType::SetRoomPictureRequest, requestId)
    , m_roomId(roomId)
    , m_roomPictureData(roomPictureData)
    , m_roomPictureProperties(roomPictureProperties)
{ }

SetRoomPictureRequest::~SetRoomPictureRequest() = default;

ArgList SetRoomPictureRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    // Two byte arrays follow each other here, and the reader cannot tell them apart by type; data
    // must stay before properties, as in fromArgs.
    args.appendByteArray(m_roomPictureData);
    args.appendByteArray(m_roomPictureProperties.toByteArray());
    return args;
}

QString SetRoomPictureRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("roomId()"), m_roomId);
    // Prints the size instead of the bytes, so a large picture does not flood the log.
    helper.append(QStringLiteral("roomPictureData().size()"), m_roomPictureData.size());
    helper.append(QStringLiteral("roomPictureProperties()"), m_roomPictureProperties.toString());
    return helper.toString();
}

SetRoomPictureRequest SetRoomPictureRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QByteArray roomPictureData = reader.nextByteArray();
    const QByteArray roomPicturePropertiesValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRoomPictureRequest();
    }
    // Unpacked after the reader check, so that bytes from a failed read do not reach the
    // properties parser.
    const RoomPictureProperties roomPictureProperties
        = RoomPictureProperties::fromByteArray(roomPicturePropertiesValue);
    return SetRoomPictureRequest(requestId, roomId, roomPictureData, roomPictureProperties);
}

} // namespace client_server_protocol
