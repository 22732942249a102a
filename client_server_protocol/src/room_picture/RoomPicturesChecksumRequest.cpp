/*
 * Encodes and decodes a request that has no content beyond its request id. The message type given
 * to the base class tells it apart from other requests, and the id is the single entry in its
 * argument list. Decoding a list without a readable id logs it and gives a default-built request.
 */
#include "client_server_protocol/src/room_picture/RoomPicturesChecksumRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

RoomPicturesChecksumRequest::RoomPicturesChecksumRequest()
    : Request(NetworkMessageType::RoomPicturesChecksumRequest)
{ }

RoomPicturesChecksumRequest::RoomPicturesChecksumRequest(int requestId)
    : Request(NetworkMessageType::RoomPicturesChecksumRequest, requestId)
{ }

RoomPicturesChecksumRequest::~RoomPicturesChecksumRequest() = default;

ArgList RoomPicturesChecksumRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

QString RoomPicturesChecksumRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

// Tests the reader after taking the id, since nextInt32 returns a value even when it fails; the
// error state tells whether that value may be used.
RoomPicturesChecksumRequest RoomPicturesChecksumRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return RoomPicturesChecksumRequest();
    }
    return RoomPicturesChecksumRequest(requestId);
}

} // namespace client_server_protocol
