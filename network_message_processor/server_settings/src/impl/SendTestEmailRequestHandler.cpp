/*
 * Sends one test mail and answers when its outcome is known. The stored options and the recipient
 * are checked first, and a failed check answers at once; otherwise an SMTP client is created and
 * its finished signal brings the result later. Every path ends in the same answering method, which
 * cuts the client off and finalizes the handler.
 */
#include "network_message_processor/server_settings/src/impl/SendTestEmailRequestHandler.h"

#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"
#include "email_kit/src/EmailAddress.h"
#include "email_kit/src/EmailMessage.h"
#include "email_kit/src/SmtpClient.h"
#include "email_kit/src/SmtpClientError.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/input_validators/src/EmailAddressInputValidator.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsUtil.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SendTestEmailRequestHandler::SendTestEmailRequestHandler(const SendTestEmailRequest& request)
    : m_request(request)
{ }

// Overrides the start itself instead of returning a response from handle(), because the outcome
// may come only after this method has returned.
void SendTestEmailRequestHandler::startAndDeleteLater()
{
    const SmtpServerOptions options
        = server()->engine()->serverPropertyEngine()->smtpServerOptions();
    // Both checks run before a client exists, so m_smtpClient is still null when they answer.
    if (!options.isValidForEmailing()) {
        answer(QStringLiteral("Invalid SMTP options"));
        return;
    }
    const QString& address = m_request.recipientEmailAddress();
    if (!EmailAddressInputValidator().validate(address).isValid()) {
        answer(QStringLiteral("Invalid SMTP Recipient Email address"));
        return;
    }

    // The recipient's address doubles as the display name, since the request brings no other name.
    const EmailMessage mail(EmailAddress(options.senderEmail(), options.senderDisplayName()),
        { EmailAddress(address, address) }, QStringLiteral("Test Email from Orlimo server"),
        QStringLiteral("If you receive this message, it means that SMTP for Orlimo server "
                       "settings are correct."),
        EmailMessage::PlainText);
    // Owned by the handler: finalize's deferred deletion takes the client with it.
    m_smtpClient = SmtpClient::createInstance(
        SmtpServerOptionsUtil::smtpClientConfig(options), QString(), this);
    // Connected before send, so that a report made during that call is not missed.
    connect(m_smtpClient, &SmtpClient::mailMessageSendingFinished, this,
        &SendTestEmailRequestHandler::onMailMessageSendingFinished);
    // A false result is answered here; after true the handler stays alive and waits for the
    // signal.
    if (!m_smtpClient->send(mail, QString())) {
        answer(QStringLiteral("SmtpClient::send failed"));
    }
}

// The mail id is not needed, as this client is given a single mail. The error's description
// becomes the answer's text unchanged.
void SendTestEmailRequestHandler::onMailMessageSendingFinished(
    const QString& /*mailId*/, const SmtpClientError& error)
{
    answer(error.description());
}

void SendTestEmailRequestHandler::answer(const QString& errorText)
{
    // One answer only, whatever else the client may still report before it goes.
    if (m_smtpClient) {
        // Deletion is deferred, so the handler can still receive signals after finalize; this
        // removes all connections from the client to it. After a failed check there is no client
        // to disconnect.
        disconnect(m_smtpClient, nullptr, this, nullptr);
    }
    finalize(new SendTestEmailResponse(m_request.requestId(), errorText));
}

} // namespace network_message_processor_impl
