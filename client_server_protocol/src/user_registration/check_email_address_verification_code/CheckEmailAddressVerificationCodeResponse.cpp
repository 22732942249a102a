/*
 * Carries the answer to a verification code check as two arguments, the request id and one flag,
 * in the order shared by toArgs() and fromArgs(). The verdict travels in the flag alone: the value
 * constructor hands the base class a default ResponseError, and toArgs() writes no error to the
 * list.
 */
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CheckEmailAddressVerificationCodeResponse::CheckEmailAddressVerificationCodeResponse()
    : Response(NetworkMessageType::CheckEmailAddressVerificationCodeResponse)
{ }

CheckEmailAddressVerificationCodeResponse::CheckEmailAddressVerificationCodeResponse(
    int requestId, bool isVerificationCodeValid)
    : Response(
        NetworkMessageType::CheckEmailAddressVerificationCodeResponse, requestId, ResponseError())
    , m_isVerificationCodeValid(isVerificationCodeValid)
{ }

CheckEmailAddressVerificationCodeResponse::~CheckEmailAddressVerificationCodeResponse() = default;

ArgList CheckEmailAddressVerificationCodeResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isVerificationCodeValid);
    return args;
}

CheckEmailAddressVerificationCodeResponse CheckEmailAddressVerificationCodeResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const bool isVerificationCodeValid = reader.nextBool();
    // The flag is used only after this check, which covers both reads.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The flag keeps its false default in this message, so a reply that cannot be decoded does
        // not read as a valid code.
        return CheckEmailAddressVerificationCodeResponse();
    }
    return CheckEmailAddressVerificationCodeResponse(requestId, isVerificationCodeValid);
}

QString CheckEmailAddressVerificationCodeResponse::toString() const
{
    // Response::toString() supplies the base part of the text, so just the flag is added here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_isVerificationCodeValid"), m_isVerificationCodeValid);
    return helper.toString();
}

} // namespace client_server_protocol
