/*
 * Ties one connection, one queue and at most one running sender together; the queue passes to a
 * later client of the same session name through the backup file.
 */
#pragma once

#include "email_kit/src/SmtpClient.h"
#include "email_kit/src/impl/MailMessageQueue.h"

namespace email_kit_impl {

class SmtpMailSender;
class SmtpSocket;

/// Queues messages and sends them one at a time whenever the connection is Ready.
class SmtpClientImpl : public SmtpClient
{
    Q_OBJECT
public:
    SmtpClientImpl(const SmtpClientConfig& config, const QString& sessionName, QObject* parent);
    ~SmtpClientImpl() override;

    SmtpClientConfig smtpClientConfig() const override { return m_config; }
    QString smtpClientIdentifier() const override { return m_sessionName; }
    bool send(const EmailMessage& message, const QString& id) override;

private:
    void handlePendingMailMessageQueue();
    void onMailMessageSenderStateChanged();
    void onSmtpSocketStateChanged();
    void destroySender();

    SmtpClientConfig m_config;
    QString m_sessionName;
    MailMessageQueue m_queue;
    // The message m_sender is working on, already taken out of m_queue; null while nothing is
    // being sent.
    MailMessageQueueEntry m_currentEntry;
    SmtpSocket* m_socket;
    // Non-null means a message is in progress and bars the next from starting.
    SmtpMailSender* m_sender = nullptr;
};

} // namespace email_kit_impl
