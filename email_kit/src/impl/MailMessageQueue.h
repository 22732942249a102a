#pragma once

#include "email_kit/src/impl/MailMessageQueueEntry.h"

#include <QList>

namespace email_kit_impl {

/// Messages waiting to be sent, oldest first; the head goes next.
class MailMessageQueue
{
public:
    MailMessageQueue() = default;
    explicit MailMessageQueue(const QList<MailMessageQueueEntry>& entries)
        : m_entries(entries)
    { }

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<MailMessageQueueEntry>& entries() const { return m_entries; }
    void append(const MailMessageQueueEntry& entry) { m_entries.append(entry); }
    void prepend(const MailMessageQueueEntry& entry) { m_entries.prepend(entry); }
    MailMessageQueueEntry takeFirst() { return m_entries.takeFirst(); }
    /// Empties the queue and returns what it held.
    QList<MailMessageQueueEntry> takeAll() { return std::exchange(m_entries, {}); }

private:
    QList<MailMessageQueueEntry> m_entries;
};

} // namespace email_kit_impl
