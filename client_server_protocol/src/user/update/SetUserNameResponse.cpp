/*
 * Encodes and decodes the reply to a user rename, which returns an error along with the user id.
 * The error is serialized on its own and sits as one byte array between the two ids. Decoding
 * follows the same order, and a failed read gives back a default-built response, not a partial
 * one.
 */
#include "client_server_protocol/src/user/update/SetUserNameResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserNameResponse::SetUserNameResponse()
    : Response(NetworkMessageType::SetUserNameResponse)
{ }

SetUserNameResponse::SetUserNameResponse(int requestId, const ResponseError& error, qint64 userId)
    : Response(NetworkMessageType::SetUserNameResponse, requestId, error)
    , m_userId(userId)
{ }

SetUserNameResponse::~SetUserNameResponse() = default;

ArgList SetUserNameResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_userId);
    return args;
}

SetUserNameResponse SetUserNameResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Runs before the reader is checked, so after a failed read its input may be meaningless; the
    // result is then thrown away below.
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const qint64 userId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserNameResponse();
    }
    return SetUserNameResponse(requestId, error, userId);
}

QString SetUserNameResponse::toString() const
{
    // The base class text goes in as the starting part, so only the field added here is appended.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}

} // namespace client_server_protocol
