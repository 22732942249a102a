/*
 * Reports the self-registration requirements as two flags after the request id. The flags are
 * independent here: the code neither links nor checks them, so email verification can be reported
 * as required while registration is disabled. A list that fails to decode gives a response with
 * both flags false.
 */
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationRequirementsResponse::UserSelfRegistrationRequirementsResponse()
    : Response(NetworkMessageType::UserSelfRegistrationRequirementsResponse)
{ }

UserSelfRegistrationRequirementsResponse::UserSelfRegistrationRequirementsResponse(
    int requestId, bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired)
    : Response(
        NetworkMessageType::UserSelfRegistrationRequirementsResponse, requestId, ResponseError())
    , m_isUserSelfRegistrationEnabled(isUserSelfRegistrationEnabled)
    , m_isEmailVerificationRequired(isEmailVerificationRequired)
{ }

UserSelfRegistrationRequirementsResponse::~UserSelfRegistrationRequirementsResponse() = default;

ArgList UserSelfRegistrationRequirementsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The two flags have the same wire type, so their order is all that tells them apart. If one
    // side swapped them, a list with true, false would decode without error as false, true.
    args.appendBool(m_isUserSelfRegistrationEnabled);
    args.appendBool(m_isEmailVerificationRequired);
    return args;
}

UserSelfRegistrationRequirementsResponse UserSelfRegistrationRequirementsResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const bool isUserSelfRegistrationEnabled = reader.nextBool();
    const bool isEmailVerificationRequired = reader.nextBool();
    // Covers all three reads. Neither flag is optional, so a list that ends after the first one is
    // rejected.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationRequirementsResponse();
    }
    return UserSelfRegistrationRequirementsResponse(
        requestId, isUserSelfRegistrationEnabled, isEmailVerificationRequired);
}

QString UserSelfRegistrationRequirementsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(
        QStringLiteral("m_isUserSelfRegistrationEnabled"), m_isUserSelfRegistrationEnabled);
    helper.append(QStringLiteral("m_isEmailVerificationRequired"), m_isEmailVerificationRequired);
    return helper.toString();
}

} // namespace client_server_protocol
