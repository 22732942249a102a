/*
 * Reports how a request to send a verification code went, as a numeric outcome plus an error text.
 * They follow the request id on the wire as an Int8 and a string. fromArgs() works in two stages:
 * it reads the raw elements, then maps the number to an outcome with
 * SendEmailAddressVerificationCodeError::fromInt(). The base class gets a default ResponseError,
 * since the outcome has a field of its own.
 */
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SendEmailAddressVerificationCodeResponse::SendEmailAddressVerificationCodeResponse()
    : Response(NetworkMessageType::SendEmailAddressVerificationCodeResponse)
{ }

SendEmailAddressVerificationCodeResponse::SendEmailAddressVerificationCodeResponse(int requestId,
    const SendEmailAddressVerificationCodeError& sendEmailAddressVerificationCodeError,
    const QString& errorString)
    : Response(
        NetworkMessageType::SendEmailAddressVerificationCodeResponse, requestId, ResponseError())
    , m_sendEmailAddressVerificationCodeError(sendEmailAddressVerificationCodeError)
    , m_errorString(errorString)
{ }

SendEmailAddressVerificationCodeResponse::~SendEmailAddressVerificationCodeResponse() = default;

ArgList SendEmailAddressVerificationCodeResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(qint8(m_sendEmailAddressVerificationCodeError.value()));
    // The text is written for NoError too, so the list has three elements whatever the outcome.
    args.appendString(m_errorString);
    return args;
}

SendEmailAddressVerificationCodeResponse SendEmailAddressVerificationCodeResponse::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Kept as a raw number until the reads are known to have succeeded, so fromInt() does not log
    // a second error about a value from a failed read.
    const qint8 sendEmailAddressVerificationCodeErrorElement = reader.nextInt8();
    const QString errorString = reader.nextString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendEmailAddressVerificationCodeResponse();
    }
    // An unlisted number is not a decoding failure: 9 gives a response that keeps the received
    // request id and text, with UnspecifiedError as its outcome.
    const SendEmailAddressVerificationCodeError sendEmailAddressVerificationCodeError
        = SendEmailAddressVerificationCodeError::fromInt(
            sendEmailAddressVerificationCodeErrorElement);
    return SendEmailAddressVerificationCodeResponse(
        requestId, sendEmailAddressVerificationCodeError, errorString);
}

QString SendEmailAddressVerificationCodeResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_sendEmailAddressVerificationCodeError.name()"),
        m_sendEmailAddressVerificationCodeError.name());
    helper.append(QStringLiteral("m_errorString"), m_errorString);
    return helper.toString();
}

} // namespace client_server_protocol
