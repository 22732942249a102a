#pragma once

#include "email_kit/src/impl/MailMessageQueue.h"

#include <QString>

namespace email_kit_impl {

/// Keeps a client's queued messages across its destruction in "<session name>.mail.backup".
class MailMessageQueueBackupper
{
public:
    static QString backupFilePath(const QString& sessionName);
    /// Replaces the backup file only with a whole new one, readable by the owner alone.
    static void backup(const QString& sessionName, const MailMessageQueue& queue);
    /// The queue read from the backup file, which is then removed; empty on any failure (a file
    /// that does not parse stays in place). A message that send() would refuse is left out.
    static MailMessageQueue restore(const QString& sessionName);
};

} // namespace email_kit_impl
