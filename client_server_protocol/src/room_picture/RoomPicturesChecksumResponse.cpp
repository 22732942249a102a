/*
 * Encodes and decodes the reply that carries a checksum as a byte array after the request id. The
 * bytes pass through unchanged in both directions: nothing here computes the checksum or tests its
 * length or content. A list that cannot be read is logged and becomes a default-built response
 * with an empty checksum.
 */
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RoomPicturesChecksumResponse::RoomPicturesChecksumResponse()
    : Response(NetworkMessageType::RoomPicturesChecksumResponse)
{ }

// The empty ResponseError given to the base stays local, since toArgs writes the id and the
// checksum and no error.
RoomPicturesChecksumResponse::RoomPicturesChecksumResponse(
    int requestId, const QByteArray& roomPicturesChecksum)
    : Response(NetworkMessageType::RoomPicturesChecksumResponse, requestId, ResponseError())
    , m_roomPicturesChecksum(roomPicturesChecksum)
{ }

RoomPicturesChecksumResponse::~RoomPicturesChecksumResponse() = default;

ArgList RoomPicturesChecksumResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_roomPicturesChecksum);
    return args;
}

QString RoomPicturesChecksumResponse::toString() const
{
    // The base class text goes in first, so what Response prints about itself comes with the
    // checksum.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomPicturesChecksum"), m_roomPicturesChecksum);
    return helper.toString();
}

RoomPicturesChecksumResponse RoomPicturesChecksumResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray roomPicturesChecksum = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPicturesChecksumResponse();
    }
    return RoomPicturesChecksumResponse(requestId, roomPicturesChecksum);
}

} // namespace client_server_protocol
