/*
 * Encodes the outcome of creating a user as three elements: request id, serialized error and
 * serialized user. The last two are byte arrays with formats of their own, handled by
 * ResponseError and UserSerializer. fromArgs() reads in the order toArgs() writes, then unpacks
 * the user in a second step.
 */
#include "client_server_protocol/src/user/create/CreateUserResponse.h"

#include "client_server_protocol/src/impl/UserSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CreateUserResponse::CreateUserResponse()
    : Response(NetworkMessageType::CreateUserResponse)
{ }

CreateUserResponse::CreateUserResponse(
    int requestId, const ResponseError& error, const User& createdUser)
    : Response(NetworkMessageType::CreateUserResponse, requestId, error)
    , m_createdUser(createdUser)
{ }

CreateUserResponse::~CreateUserResponse() = default;

ArgList CreateUserResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    // Written whether or not an error is set, because fromArgs() requires all three elements.
    args.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(m_createdUser));
    return args;
}

CreateUserResponse CreateUserResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray createdUserElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateUserResponse();
    }
    User createdUser;
    // Runs even when the error reports a failure, so a failed creation must still carry user bytes
    // that UserSerializer accepts. Otherwise the whole response, error included, is replaced by
    // the default message.
    if (!client_server_protocol_impl::UserSerializer::fromByteArray(
            createdUserElement, &createdUser)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateUserResponse();
    }
    return CreateUserResponse(requestId, error, createdUser);
}

QString CreateUserResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_createdUser.toString()"), m_createdUser.toString());
    return helper.toString();
}

} // namespace client_server_protocol
