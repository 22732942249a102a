/*
 * Encodes and decodes the answer to a public room creation. The wire order is request id,
 * serialized error, room id, shared by toArgs and fromArgs. The error travels as a byte array made
 * by ResponseError itself, so its inner layout does not matter here.
 */
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CreatePublicRoomResponse::CreatePublicRoomResponse()
    : Response(NetworkMessageType::CreatePublicRoomResponse)
    , m_createdRoomId(-1)
{ }

CreatePublicRoomResponse::CreatePublicRoomResponse(
    int requestId, const ResponseError& error, qint64 createdRoomId)
    : Response(NetworkMessageType::CreatePublicRoomResponse, requestId, error)
    , m_createdRoomId(createdRoomId)
{ }

// Fills the id with -1, so the argument count is the same for success and error answers.
CreatePublicRoomResponse::CreatePublicRoomResponse(int requestId, const ResponseError& error)
    : CreatePublicRoomResponse(requestId, error, -1)
{ }

CreatePublicRoomResponse::CreatePublicRoomResponse(int requestId, qint64 createdRoomId)
    : CreatePublicRoomResponse(requestId, ResponseError(), createdRoomId)
{ }

CreatePublicRoomResponse::~CreatePublicRoomResponse() = default;

ArgList CreatePublicRoomResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_createdRoomId);
    return args;
}

QString CreatePublicRoomResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_createdRoomId"), m_createdRoomId);
    return helper.toString();
}

CreatePublicRoomResponse CreatePublicRoomResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    // The id is mandatory here, unlike in CreatePrivateRoomResponse: if it cannot be read, the
    // whole answer is replaced by the default one, request id included.
    const qint64 createdRoomId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreatePublicRoomResponse();
    }
    // The error bytes are decoded only after the list has passed the check.
    return CreatePublicRoomResponse(
        requestId, ResponseError::fromByteArray(serializedError), createdRoomId);
}

} // namespace client_server_protocol
