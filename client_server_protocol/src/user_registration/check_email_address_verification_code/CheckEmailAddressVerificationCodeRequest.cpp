/*
 * Carries a user name, an email address and a verification code to be checked, packed as a flat
 * argument list. toArgs() writes the fields in a fixed order and fromArgs() reads them back in
 * that order, so the two must change together. A list that does not decode comes back as the
 * default-constructed message. The code itself is kept out of the text made here: toString() gives
 * its length and the failure log masks it.
 */
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CheckEmailAddressVerificationCodeRequest::CheckEmailAddressVerificationCodeRequest()
    : Request(NetworkMessageType::CheckEmailAddressVerificationCodeRequest)
{ }

CheckEmailAddressVerificationCodeRequest::CheckEmailAddressVerificationCodeRequest(int requestId,
    const QString& userName, const QString& emailAddress, const QString& verificationCode)
    : Request(NetworkMessageType::CheckEmailAddressVerificationCodeRequest, requestId)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
    , m_verificationCode(verificationCode)
{ }

CheckEmailAddressVerificationCodeRequest::~CheckEmailAddressVerificationCodeRequest() = default;

ArgList CheckEmailAddressVerificationCodeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_emailAddress);
    args.appendString(m_verificationCode);
    return args;
}

CheckEmailAddressVerificationCodeRequest CheckEmailAddressVerificationCodeRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString userName = reader.nextString();
    const QString emailAddress = reader.nextString();
    const QString verificationCode = reader.nextString();
    // One check covers all four reads, so none of the values is used before it has passed.
    if (reader.hasError()) {
        // Index 3 is the verification code, counting the request id as 0. A field inserted before
        // it moves the index that has to be masked.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 3 });
        return CheckEmailAddressVerificationCodeRequest();
    }
    return CheckEmailAddressVerificationCodeRequest(
        requestId, userName, emailAddress, verificationCode);
}

QString CheckEmailAddressVerificationCodeRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_emailAddress"), m_emailAddress);
    // Only the length is shown: a code of six characters prints as 6.
    helper.append(QStringLiteral("m_verificationCode.size()"), qint64(m_verificationCode.size()));
    return helper.toString();
}

} // namespace client_server_protocol
