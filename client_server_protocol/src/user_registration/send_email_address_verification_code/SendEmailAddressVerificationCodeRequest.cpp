/*
 * Asks for a verification code to be sent to an email address on behalf of a user name. The
 * message travels as request id, user name and email address, appended by toArgs() and read by
 * fromArgs() in the same order. The last two are both strings, so swapping them on one side would
 * still decode, with the values exchanged.
 */
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The base gets no request id here. This is the null message that fromArgs() returns on failure.
SendEmailAddressVerificationCodeRequest::SendEmailAddressVerificationCodeRequest()
    : Request(NetworkMessageType::SendEmailAddressVerificationCodeRequest)
{ }

SendEmailAddressVerificationCodeRequest::SendEmailAddressVerificationCodeRequest(
    int requestId, const QString& userName, const QString& emailAddress)
    : Request(NetworkMessageType::SendEmailAddressVerificationCodeRequest, requestId)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
{ }

SendEmailAddressVerificationCodeRequest::~SendEmailAddressVerificationCodeRequest() = default;

ArgList SendEmailAddressVerificationCodeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_emailAddress);
    return args;
}

SendEmailAddressVerificationCodeRequest SendEmailAddressVerificationCodeRequest::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString userName = reader.nextString();
    const QString emailAddress = reader.nextString();
    if (reader.hasError()) {
        // The list is logged unmasked, as it holds no password or verification code. A secret
        // field added later would need the masked form that the other requests use.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendEmailAddressVerificationCodeRequest();
    }
    return SendEmailAddressVerificationCodeRequest(requestId, userName, emailAddress);
}

QString SendEmailAddressVerificationCodeRequest::toString() const
{
    // The base text is empty, so the null flag and the request id are appended here by hand.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_userName"), m_userName);
    helper.append(QStringLiteral("m_emailAddress"), m_emailAddress);
    return helper.toString();
}

} // namespace client_server_protocol
