/*
 * Declares the reply to a request for sending a verification code. Outcome and text are set
 * together at construction and read through accessors. Nothing here ties one to the other, so a
 * text may accompany NoError.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeError.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SendEmailAddressVerificationCodeResponse : public Response
{
public:
    SendEmailAddressVerificationCodeResponse();
    SendEmailAddressVerificationCodeResponse(int requestId,
        const SendEmailAddressVerificationCodeError& sendEmailAddressVerificationCodeError,
        const QString& errorString);
    ~SendEmailAddressVerificationCodeResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SendEmailAddressVerificationCodeResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const SendEmailAddressVerificationCodeError& sendEmailAddressVerificationCodeError() const
    {
        return m_sendEmailAddressVerificationCodeError;
    }
    const QString& errorString() const { return m_errorString; }

private:
    // The initializer is required, because SendEmailAddressVerificationCodeError has no default
    // constructor and the null response sets no outcome. NoError in a null response therefore does
    // not mean that a code was sent.
    SendEmailAddressVerificationCodeError m_sendEmailAddressVerificationCodeError
        = SendEmailAddressVerificationCodeError::NoError;
    QString m_errorString;
};

} // namespace client_server_protocol
