#pragma once

#include "email_kit/src/EmailMessage.h"

#include <QString>

namespace email_kit_impl {

/// A queued message with the id its sender gave it.
class MailMessageQueueEntry
{
public:
    MailMessageQueueEntry() = default;
    MailMessageQueueEntry(const EmailMessage& message, const QString& id)
        : m_isNull(false)
        , m_message(message)
        , m_id(id)
    { }

    bool isNull() const { return m_isNull; }
    EmailMessage message() const { return m_message; }
    QString id() const { return m_id; }

private:
    bool m_isNull = true;
    EmailMessage m_message;
    QString m_id;
};

} // namespace email_kit_impl
