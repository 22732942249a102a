/*
 * Packs the answer to an options request as three elements: request id, serialized error and
 * serialized options. fromArgs() reads them in the order toArgs() writes them, then rebuilds the
 * message through the value constructor. If a read fails, the result is the default-constructed
 * response instead, and the partly read values are dropped.
 */
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationOptionsResponse::UserSelfRegistrationOptionsResponse()
    : Response(NetworkMessageType::UserSelfRegistrationOptionsResponse)
{ }

UserSelfRegistrationOptionsResponse::UserSelfRegistrationOptionsResponse(int requestId,
    const ResponseError& error, const UserSelfRegistrationOptions& userSelfRegistrationOptions)
    : Response(NetworkMessageType::UserSelfRegistrationOptionsResponse, requestId, error)
    , m_userSelfRegistrationOptions(userSelfRegistrationOptions)
{ }

UserSelfRegistrationOptionsResponse::~UserSelfRegistrationOptionsResponse() = default;

ArgList UserSelfRegistrationOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    // Appended even when the error is set, because fromArgs() reads a third element in every case.
    args.appendByteArray(m_userSelfRegistrationOptions.toByteArray());
    return args;
}

UserSelfRegistrationOptionsResponse UserSelfRegistrationOptionsResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray userSelfRegistrationOptionsElement = reader.nextByteArray();
    // One check covers the three reads above. It says nothing about whether the bytes form a
    // proper error or options object, since both fromByteArray() calls work outside the reader.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationOptionsResponse();
    }
    const UserSelfRegistrationOptions userSelfRegistrationOptions
        = UserSelfRegistrationOptions::fromByteArray(userSelfRegistrationOptionsElement);
    return UserSelfRegistrationOptionsResponse(requestId, error, userSelfRegistrationOptions);
}

QString UserSelfRegistrationOptionsResponse::toString() const
{
    // Response::toString() supplies the base part, so this method adds just the options.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_userSelfRegistrationOptions.toString()"),
        m_userSelfRegistrationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
