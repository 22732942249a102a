/*
 * Decides whether a message's fields can be placed in SMTP commands and mail headers without
 * ending a line or an address early. accepts() runs unsafeFieldOf(), which stops at the first bad
 * field, and logs that field's name but not its content.
 */
#include "email_kit/src/impl/MailMessageChecker.h"

#include <QDebug>

namespace email_kit_impl {

namespace {

bool isUnsafeAddress(const QString& address)
{
    if (address.isEmpty()) {
        return true;
    }
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<')
            || c == QLatin1Char('>')) {
            return true;
        }
    }
    return false;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

QString MailMessageChecker::unsafeFieldOf(const EmailMessage& message)
{
    if (isUnsafeAddress(message.sender().address())) {
        return QStringLiteral("sender address");
    }
    if (message.recipients().isEmpty()) {
        return QStringLiteral("recipient list (empty)");
    }
    for (const EmailAddress& recipient : message.recipients()) {
        if (isUnsafeAddress(recipient.address())) {
            return QStringLiteral("recipient address");
        }
    }
    for (const EmailAttachment& attachment : message.attachments()) {
        // SmtpMailSender::buildContent() writes the MIME type into a header line as it stands, so
        // a line break in it would start another line there.
        if (holdsLineBreak(attachment.mimeType())) {
            return QStringLiteral("attachment MIME type");
        }
        if (holdsLineBreak(attachment.fileName())) {
            return QStringLiteral("attachment file name");
        }
    }
    return QString();
}

bool MailMessageChecker::accepts(const EmailMessage& message)
{
    const QString unsafe = unsafeFieldOf(message);
    if (!unsafe.isEmpty()) {
        qWarning().noquote() << "Mail message refused, invalid " + unsafe;
        return false;
    }
    return true;
}

} // namespace email_kit_impl
