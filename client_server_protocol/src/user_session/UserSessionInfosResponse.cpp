/*
 * Turns the response with a user's sessions into an argument list and back. The list holds four
 * elements: request id, serialized error, user id, serialized session list. The error and the
 * sessions are opaque byte arrays at this level, and other classes translate them.
 */
#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"

#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::UserSessionInfoSerializer;

UserSessionInfosResponse::UserSessionInfosResponse()
    : Response(NetworkMessageType::UserSessionInfosResponse)
    , m_userId(0)
{ }

UserSessionInfosResponse::UserSessionInfosResponse(int requestId, const ResponseError& error,
    qint64 userId, const UserSessionInfoList& userSessionInfos)
    : Response(NetworkMessageType::UserSessionInfosResponse, requestId, error)
    , m_userId(userId)
    , m_userSessionInfos(userSessionInfos)
{ }

ArgList UserSessionInfosResponse::toArgs() const
{
    // All four elements are written even when the response carries an error, and fromArgs relies
    // on that: it reads all four whatever the error says.
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_userId);
    args.appendByteArray(UserSessionInfoSerializer::toByteArray(m_userSessionInfos));
    return args;
}

UserSessionInfosResponse UserSessionInfosResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 userId = reader.nextInt64();
    const QByteArray serializedInfos = reader.nextByteArray();
    UserSessionInfoList userSessionInfos;
    // The reader is checked first, so the session list is parsed only from bytes that were really
    // read. userSessionInfos reaches the result only if fromByteArray succeeds.
    if (reader.hasError()
        || !UserSessionInfoSerializer::fromByteArray(serializedInfos, &userSessionInfos)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSessionInfosResponse();
    }
    return UserSessionInfosResponse(
        requestId, ResponseError::fromByteArray(serializedError), userId, userSessionInfos);
}

QString UserSessionInfosResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // Prints how many sessions there are, not their contents.
    helper.append(QStringLiteral("m_userSessionInfos.size()"),
        qint64(m_userSessionInfos.userSessionInfos().size()));
    return helper.toString();
}

} // namespace client_server_protocol
