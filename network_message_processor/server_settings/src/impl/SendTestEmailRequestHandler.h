#pragma once

#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QString>

class SmtpClient;
class SmtpClientError;

namespace network_message_processor_impl {

/// Mails a fixed test message through the stored SMTP options to the address the administrator
/// gives, and answers with the outcome once the SMTP client reports it: an empty error text when
/// the mail went out. Has no time-out of its own; lives until the client reports.
class SendTestEmailRequestHandler : public RequestHandler
{
    Q_OBJECT

public:
    explicit SendTestEmailRequestHandler(
        const client_server_protocol::SendTestEmailRequest& request);

    void startAndDeleteLater() override;

private slots:
    void onMailMessageSendingFinished(const QString& mailId, const SmtpClientError& error);

private:
    void answer(const QString& errorText);

    client_server_protocol::SendTestEmailRequest m_request;
    SmtpClient* m_smtpClient = nullptr;
};

} // namespace network_message_processor_impl
