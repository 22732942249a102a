/*
 * Transfers the users found by a search as a request id and one byte array of packed users.
 * fromArgs() checks twice, because the reader can judge the outer elements but UserSerializer has
 * to judge what is inside the second one. toString() adds the number of users instead of their
 * data.
 */
#include "client_server_protocol/src/user/search/SearchUserResponse.h"

#include "client_server_protocol/src/impl/UserSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SearchUserResponse::SearchUserResponse()
    : Response(NetworkMessageType::SearchUserResponse)
{ }

// The base gets a default ResponseError because the wire form has no place for one. An error set
// on the sending side would be lost.
SearchUserResponse::SearchUserResponse(int requestId, const UserList& foundUsers)
    : Response(NetworkMessageType::SearchUserResponse, requestId, ResponseError())
    , m_foundUsers(foundUsers)
{ }

SearchUserResponse::~SearchUserResponse() = default;

ArgList SearchUserResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(
        client_server_protocol_impl::UserSerializer::toByteArray(m_foundUsers.users()));
    return args;
}

SearchUserResponse SearchUserResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray foundUsersElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SearchUserResponse();
    }
    // Decoded into a local first, so that the message is built from a complete list or not at all.
    QList<User> foundUsersDecoded;
    if (!client_server_protocol_impl::UserSerializer::fromByteArray(
            foundUsersElement, &foundUsersDecoded)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SearchUserResponse();
    }
    const UserList foundUsers(foundUsersDecoded);
    return SearchUserResponse(requestId, foundUsers);
}

QString SearchUserResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_foundUsers.size()"), qint64(m_foundUsers.users().size()));
    return helper.toString();
}

} // namespace client_server_protocol
