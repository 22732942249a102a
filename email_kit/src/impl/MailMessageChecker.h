#pragma once

#include "email_kit/src/EmailMessage.h"

#include <QString>

namespace email_kit_impl {

/// The one test a message passes before it may join a client's queue, whether it comes from a
/// caller or from a backup file written by an earlier client.
class MailMessageChecker
{
public:
    /// Why the message cannot be sent without breaking the protocol's framing; empty when it can.
    static QString unsafeFieldOf(const EmailMessage& message);
    /// True when the message may be queued; otherwise logs why it is refused.
    static bool accepts(const EmailMessage& message);
};

} // namespace email_kit_impl
