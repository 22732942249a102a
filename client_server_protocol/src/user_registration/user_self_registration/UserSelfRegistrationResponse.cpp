/*
 * Reports the outcome of a self-registration as two arguments, the request id and an Int8.
 * toArgs() writes the number behind the UserSelfRegistrationError, and fromArgs() turns it back
 * with fromInt() once both reads have succeeded. The outcome is kept in this class's own field,
 * while the base class receives a default ResponseError.
 */
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationResponse::UserSelfRegistrationResponse()
    : Response(NetworkMessageType::UserSelfRegistrationResponse)
{ }

UserSelfRegistrationResponse::UserSelfRegistrationResponse(
    int requestId, const UserSelfRegistrationError& userSelfRegistrationError)
    : Response(NetworkMessageType::UserSelfRegistrationResponse, requestId, ResponseError())
    , m_userSelfRegistrationError(userSelfRegistrationError)
{ }

UserSelfRegistrationResponse::~UserSelfRegistrationResponse() = default;

ArgList UserSelfRegistrationResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Written as Int8 to match nextInt8() in fromArgs(); the width has to change on both sides or
    // on neither.
    args.appendInt8(qint8(m_userSelfRegistrationError.value()));
    return args;
}

UserSelfRegistrationResponse UserSelfRegistrationResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint8 userSelfRegistrationErrorElement = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationResponse();
    }
    // A number that fromInt() does not know still gives a usable response: 7 becomes
    // UnspecifiedError, and the request id is kept.
    const UserSelfRegistrationError userSelfRegistrationError
        = UserSelfRegistrationError::fromInt(userSelfRegistrationErrorElement);
    return UserSelfRegistrationResponse(requestId, userSelfRegistrationError);
}

QString UserSelfRegistrationResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // The name is printed in place of the number, so the text stays readable without the
    // enumeration at hand.
    helper.append(
        QStringLiteral("m_userSelfRegistrationError.name()"), m_userSelfRegistrationError.name());
    return helper.toString();
}

} // namespace client_server_protocol
