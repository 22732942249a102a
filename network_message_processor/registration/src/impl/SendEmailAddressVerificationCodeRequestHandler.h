#pragma once

#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeError.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QString>

class SmtpClientError;

namespace network_message_processor_impl {

/// Issues a verification code for a prospective user and mails it to the address given, through
/// the stored SMTP options in full. Needs no login. Answers once: at once when the checks or the
/// mail limits refuse, when the SMTP client reports, or after 15,000 ms; the SMTP client goes
/// with the handler, so a mail still under way then is abandoned.
class SendEmailAddressVerificationCodeRequestHandler : public RequestHandler
{
public:
    explicit SendEmailAddressVerificationCodeRequestHandler(
        const client_server_protocol::SendEmailAddressVerificationCodeRequest& request);

    void startAndDeleteLater() override;

    /// The first reason, in the order the client learns them, why no mail can be sent.
    client_server_protocol::SendEmailAddressVerificationCodeError checkPossibility() const;

    void onTimeout();
    void onMailMessageSendingFinished(const QString& mailId, const SmtpClientError& error);

private:
    void reply(const client_server_protocol::SendEmailAddressVerificationCodeError& error,
        const QString& errorString = QString());

    client_server_protocol::SendEmailAddressVerificationCodeRequest m_request;
};

} // namespace network_message_processor_impl
