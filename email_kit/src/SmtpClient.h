#pragma once

#include "email_kit/src/EmailMessage.h"
#include "email_kit/src/SmtpClientConfig.h"
#include "email_kit/src/SmtpClientError.h"

#include <QObject>

/// An asynchronous SMTP client. Lives on the thread that created it and never blocks: send()
/// queues a message and its outcome arrives once through mailMessageSendingFinished().
class SmtpClient : public QObject
{
    Q_OBJECT
public:
    /// A new client owned by parent. A non-empty session name keeps messages still queued at
    /// destruction in a backup file that a later client of the same name sends.
    static SmtpClient* createInstance(
        const SmtpClientConfig& config, const QString& sessionName, QObject* parent);

public slots:
    virtual SmtpClientConfig smtpClientConfig() const = 0;
    virtual QString smtpClientIdentifier() const = 0;
    /// True when the message was queued; false (nothing queued) for a null message, a null
    /// config, or an address, MIME type or file name that would break the protocol's framing.
    virtual bool send(const EmailMessage& message, const QString& id) = 0;

signals:
    void mailMessageSendingFinished(const QString& id, const SmtpClientError& error);

protected:
    using QObject::QObject;
};
