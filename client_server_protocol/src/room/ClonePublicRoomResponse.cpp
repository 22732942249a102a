/*
 * Turns the answer to a public room clone into an ArgList and back. toArgs writes the request id,
 * the serialized error and the room id, and fromArgs reads them in that same order, so the two
 * methods must change together. The shorter constructors fill in the missing value and delegate to
 * the three-argument one.
 */
#include "client_server_protocol/src/room/ClonePublicRoomResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The id -1 stands for no room. fromArgs returns this same state when the arguments cannot be
// read.
ClonePublicRoomResponse::ClonePublicRoomResponse()
    : Response(NetworkMessageType::ClonePublicRoomResponse)
    , m_createdRoomId(-1)
{ }

ClonePublicRoomResponse::ClonePublicRoomResponse(
    int requestId, const ResponseError& error, qint64 createdRoomId)
    : Response(NetworkMessageType::ClonePublicRoomResponse, requestId, error)
    , m_createdRoomId(createdRoomId)
{ }

ClonePublicRoomResponse::ClonePublicRoomResponse(int requestId, const ResponseError& error)
    : ClonePublicRoomResponse(requestId, error, -1)
{ }

ClonePublicRoomResponse::ClonePublicRoomResponse(int requestId, qint64 createdRoomId)
    : ClonePublicRoomResponse(requestId, ResponseError(), createdRoomId)
{ }

ClonePublicRoomResponse::~ClonePublicRoomResponse() = default;

ArgList ClonePublicRoomResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_createdRoomId);
    return args;
}

QString ClonePublicRoomResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_createdRoomId"), m_createdRoomId);
    return helper.toString();
}

ClonePublicRoomResponse ClonePublicRoomResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 createdRoomId = reader.nextInt64();
    // The three reads are checked once, here, so none of their values may be used before this
    // point.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ClonePublicRoomResponse();
    }
    return ClonePublicRoomResponse(
        requestId, ResponseError::fromByteArray(serializedError), createdRoomId);
}

} // namespace client_server_protocol
