/*
 * Turns a reply holding a set of users into an argument list and back. The list has two elements,
 * the request id and one byte array into which UserSerializer packs all the users. Decoding
 * therefore has two stages, first the outer list and then the packed users, and a failure in
 * either gives the default message.
 */
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"

#include "client_server_protocol/src/impl/UserSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UsersByUserIdsResponse::UsersByUserIdsResponse()
    : Response(NetworkMessageType::UsersByUserIdsResponse)
{ }

// Passes a default ResponseError to the base, since toArgs() writes no error element and the
// receiver has none to restore.
UsersByUserIdsResponse::UsersByUserIdsResponse(int requestId, const UserSet& users)
    : Response(NetworkMessageType::UsersByUserIdsResponse, requestId, ResponseError())
    , m_users(users)
{ }

UsersByUserIdsResponse::~UsersByUserIdsResponse() = default;

ArgList UsersByUserIdsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(m_users.users()));
    return args;
}

UsersByUserIdsResponse UsersByUserIdsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray usersElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersByUserIdsResponse();
    }
    QList<User> usersDecoded;
    // A byte array that was read well can still hold bytes that are no user list, so this check is
    // needed besides hasError().
    if (!client_server_protocol_impl::UserSerializer::fromByteArray(usersElement, &usersDecoded)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersByUserIdsResponse();
    }
    const UserSet users(usersDecoded);
    return UsersByUserIdsResponse(requestId, users);
}

QString UsersByUserIdsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_users.toString()"), m_users.toString());
    return helper.toString();
}

} // namespace client_server_protocol
