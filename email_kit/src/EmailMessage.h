/*
 * Carries one mail as a plain value. The constructor takes everything except attachments, which
 * addAttachment() appends afterwards in the order they should appear.
 */
#pragma once

#include "email_kit/src/EmailAddress.h"
#include "email_kit/src/EmailAttachment.h"

#include <QList>
#include <QString>

/// One mail: envelope and headers, a text body and attachments in order.
class EmailMessage
{
public:
    enum ContentType {
        PlainText = 0,
        Html = 1,
    };

    EmailMessage() = default;
    // Makes the message non-null whatever the arguments are, even with no recipients or an empty
    // text.
    EmailMessage(const EmailAddress& sender, const QList<EmailAddress>& recipients,
        const QString& subject, const QString& text, ContentType contentType)
        : m_isNull(false)
        , m_sender(sender)
        , m_recipients(recipients)
        , m_subject(subject)
        , m_text(text)
        , m_contentType(contentType)
    { }

    // Leaves m_isNull alone, so a default-constructed message stays null even after an attachment
    // is added.
    void addAttachment(const EmailAttachment& attachment) { m_attachments.append(attachment); }

    bool isNull() const { return m_isNull; }
    EmailAddress sender() const { return m_sender; }
    QList<EmailAddress> recipients() const { return m_recipients; }
    QString subject() const { return m_subject; }
    QString text() const { return m_text; }
    ContentType contentType() const { return m_contentType; }
    QList<EmailAttachment> attachments() const { return m_attachments; }

private:
    // Cleared only by the constructor that takes arguments.
    bool m_isNull = true;
    EmailAddress m_sender;
    QList<EmailAddress> m_recipients;
    QString m_subject;
    QString m_text;
    ContentType m_contentType = PlainText;
    QList<EmailAttachment> m_attachments;
};
