/*
 * Encodes and decodes the answer to a room picture request: a request id, a one-byte status, the
 * room id and the serialized picture. The picture is written whatever the status is, so the list
 * has the same four entries in each case. Decoding reads the list, maps the status byte, then
 * unpacks the picture; a bad list or picture gives a default-built response, while an unknown
 * status is replaced and decoding goes on.
 */
#include "client_server_protocol/src/room_picture/RoomPictureResponse.h"

#include "client_server_protocol/src/impl/RoomPictureSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RoomPictureResponse::RoomPictureResponse()
    : Response(NetworkMessageType::RoomPictureResponse)
    , m_status(StatusNotModified)
    , m_roomId(-1)
{ }

// Passes an empty ResponseError to the base, since the outcome is told by the status, and toArgs
// writes no error.
RoomPictureResponse::RoomPictureResponse(
    int requestId, Status status, qint64 roomId, const RoomPicture& roomPicture)
    : Response(NetworkMessageType::RoomPictureResponse, requestId, ResponseError())
    , m_status(status)
    , m_roomId(roomId)
    , m_roomPicture(roomPicture)
{ }

RoomPictureResponse::~RoomPictureResponse() = default;

RoomPictureResponse::Status RoomPictureResponse::castToStatus(qint8 statusValue)
{
    // Byte 2 gives CreatedOrUpdated; byte 5 matches no case, is logged and falls through to the
    // fallback below. The switch is on a plain qint8, so the compiler will not point out an
    // enumerator that is missing here: add new ones by hand.
    switch (statusValue) {
    case StatusNotFound:
        return StatusNotFound;
    case StatusNotModified:
        return StatusNotModified;
    case CreatedOrUpdated:
        return CreatedOrUpdated;
    }
    qCritical() << "Unexpected statusValue:" << static_cast<int>(statusValue);
    return StatusNotModified;
}

QString RoomPictureResponse::displayName(Status status)
{
    switch (status) {
    case StatusNotFound:
        return QStringLiteral("StatusNotFound");
    case StatusNotModified:
        return QStringLiteral("StatusNotModified");
    case CreatedOrUpdated:
        return QStringLiteral("CreatedOrUpdated");
    }
    qCritical() << "Unexpected status:" << static_cast<int>(status);
    // A Status can hold a qint8 value that has no enumerator; 7, for example, is logged and shown
    // as the text "7".
    return QString::number(static_cast<int>(status));
}

ArgList RoomPictureResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(static_cast<qint8>(m_status));
    args.appendInt64(m_roomId);
    // Writes the picture even for StatusNotFound and StatusNotModified, because fromArgs expects
    // this fourth entry and unpacks it regardless of status.
    args.appendByteArray(
        client_server_protocol_impl::RoomPictureSerializer::toByteArray(m_roomPicture));
    return args;
}

QString RoomPictureResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_status"), displayName(m_status));
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_roomPicture"), m_roomPicture.toString());
    return helper.toString();
}

RoomPictureResponse RoomPictureResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint8 statusValue = reader.nextInt8();
    const qint64 roomId = reader.nextInt64();
    const QByteArray roomPictureValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPictureResponse();
    }
    // Mapped after the reader check, so a value from a failed read does not get reported as an
    // unexpected status.
    const Status status = castToStatus(statusValue);
    RoomPicture roomPicture;
    if (!client_server_protocol_impl::RoomPictureSerializer::fromByteArray(
            roomPictureValue, &roomPicture)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPictureResponse();
    }
    return RoomPictureResponse(requestId, status, roomId, roomPicture);
}

} // namespace client_server_protocol
