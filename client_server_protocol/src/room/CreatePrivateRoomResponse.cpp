/*
 * Encodes and decodes the answer that brings back the id of a new private room. toArgs writes
 * three values, but fromArgs insists on only the first two, the request id and the serialized
 * error. The id is looked up apart from the reader, so its absence does not fail the answer.
 */
#include "client_server_protocol/src/room/CreatePrivateRoomResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CreatePrivateRoomResponse::CreatePrivateRoomResponse()
    : Response(NetworkMessageType::CreatePrivateRoomResponse)
    , m_createdRoomId(-1)
{ }

CreatePrivateRoomResponse::CreatePrivateRoomResponse(
    int requestId, const ResponseError& error, qint64 createdRoomId)
    : Response(NetworkMessageType::CreatePrivateRoomResponse, requestId, error)
    , m_createdRoomId(createdRoomId)
{ }

// An error answer still goes out with three arguments, the last being -1.
CreatePrivateRoomResponse::CreatePrivateRoomResponse(int requestId, const ResponseError& error)
    : CreatePrivateRoomResponse(requestId, error, -1)
{ }

CreatePrivateRoomResponse::CreatePrivateRoomResponse(int requestId, qint64 createdRoomId)
    : CreatePrivateRoomResponse(requestId, ResponseError(), createdRoomId)
{ }

CreatePrivateRoomResponse::~CreatePrivateRoomResponse() = default;

ArgList CreatePrivateRoomResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_createdRoomId);
    return args;
}

QString CreatePrivateRoomResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_createdRoomId"), m_createdRoomId);
    return helper.toString();
}

CreatePrivateRoomResponse CreatePrivateRoomResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    // Must come before the id lookup, since only the first two arguments are mandatory.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreatePrivateRoomResponse();
    }
    // Older servers answered without the id; an absent or mistyped one means no room.
    qint64 createdRoomId = -1;
    // Index 2 is the third argument, after the request id at 0 and the error at 1. With 42 there
    // the result is 42; a list of two gives -1, whatever the failed call left in the variable.
    if (!args.getInt64(2, &createdRoomId))
        createdRoomId = -1;
    return CreatePrivateRoomResponse(
        requestId, ResponseError::fromByteArray(serializedError), createdRoomId);
}

} // namespace client_server_protocol
