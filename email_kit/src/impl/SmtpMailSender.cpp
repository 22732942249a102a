/*
 * Carries one message through an SMTP transaction: MAIL FROM, one RCPT TO for each recipient,
 * DATA, then the content. Steps are pairs of states: enter() writes the command for a Sending
 * state and returns the matching Waiting state, and onNewSmtpLine() judges the reply and picks the
 * next step. It ends in Sent or Failed, which the owner learns from stateChanged(). The socket
 * must be ready for a new transaction when the object is built.
 */
#include "email_kit/src/impl/SmtpMailSender.h"

#include "email_kit/src/impl/SmtpSocket.h"
#include "email_kit/src/impl/Utils.h"

#include <QStringList>
#include <QUuid>

namespace email_kit_impl {

SmtpMailSender::SmtpMailSender(
    SmtpSocket* socket, const MailMessageQueueEntry& entry, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_entry(entry)
{
    connect(socket, &SmtpSocket::newSmtpLine, this, &SmtpMailSender::onNewSmtpLine);
    // Writes MAIL FROM at once. The owner cannot have connected to stateChanged() yet, so this
    // first signal does not reach it.
    setState(SendingMailFrom);
}

void SmtpMailSender::setState(State state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    // Moves a Sending state on to its Waiting state before the signal, so listeners see
    // WaitingForDataReply, not SendingData. It also lets SendingRcptTo be set again for the next
    // recipient without being stopped by the test above.
    m_state = enter(state);
    emit stateChanged();
}

SmtpMailSender::State SmtpMailSender::enter(State state)
{
    const EmailMessage message = m_entry.message();
    switch (state) {
    case SendingMailFrom:
        m_socket->write(
            QStringLiteral("MAIL FROM: <%1>\r\n").arg(message.sender().address()).toLatin1());
        return WaitingForMailFromReply;
    case SendingRcptTo:
        m_socket->write(QStringLiteral("RCPT TO: <%1>\r\n")
                            .arg(message.recipients().at(m_recipientIndex).address())
                            .toLatin1());
        // Counts the recipients already named to the server. With two, it is 1 after the first
        // command, so 1 < 2 asks for another RCPT TO; at 2, DATA follows.
        ++m_recipientIndex;
        return WaitingForRcptToReply;
    case SendingData:
        m_socket->write("DATA\r\n");
        return WaitingForDataReply;
    case SendingContent:
        m_socket->write(buildContent(message, QDateTime::currentDateTime()));
        return WaitingForContentReply;
    case SendingReset:
        m_socket->write("RSET\r\n");
        return WaitingForResetReply;
    default:
        return state;
    }
}

// For failures after MAIL FROM was accepted: RSET clears the open transaction, so the next message
// can use the same connection.
void SmtpMailSender::failTransaction() { setState(SendingReset); }

void SmtpMailSender::onNewSmtpLine(const SmtpLine& line)
{
    // A reply may span several lines; acting on each would count one reply as many.
    if (!line.isLast()) {
        return;
    }
    const QString code = QString::number(line.code());
    switch (m_state) {
    case WaitingForMailFromReply:
        if (line.code() == 250 && !m_entry.message().recipients().isEmpty()) {
            setState(SendingRcptTo);
        } else if (line.code() == 250) {
            failTransaction();
        } else {
            qInfo().noquote() << "SMTP Server MAIL FROM command failed, code: " + code;
            // The server opened no transaction, so there is nothing to reset.
            setState(Failed);
        }
        break;
    case WaitingForRcptToReply:
        if (line.code() == 250) {
            setState(m_recipientIndex < m_entry.message().recipients().size() ? SendingRcptTo
                                                                              : SendingData);
        } else {
            qInfo().noquote() << "SMTP Server RECEIPT TO command failed, code: " + code;
            // One refused recipient fails the message for all of them.
            failTransaction();
        }
        break;
    case WaitingForDataReply:
        if (line.code() == 354) {
            setState(SendingContent);
        } else {
            qInfo().noquote() << "SMTP Server DATA command failed, code: " + code;
            failTransaction();
        }
        break;
    case WaitingForContentReply:
        if (line.code() == 250) {
            setState(Sent);
        } else {
            qInfo().noquote() << "SMTP Server CONTENT sending failed, code: " + code;
            failTransaction();
        }
        break;
    case WaitingForResetReply:
        if (line.code() != 250) {
            qInfo().noquote() << "SMTP Server RSET command failed, code: " + code;
        }
        // Failed whatever the code, since RSET is only sent once the message has failed.
        setState(Failed);
        break;
    default:
        break;
    }
}

namespace {

QString mailbox(const EmailAddress& address)
{
    // Both values go into one arg() call; with chained calls a "%2" inside the name would be
    // replaced by the address.
    return QStringLiteral("%1 <%2>").arg(
        Utils::toBase64EscapedString(address.displayName()), address.address());
}

// A server takes a line holding a lone "." as the end of the mail and strips one leading dot from
// other lines, so "a\r\n.b" is sent as "a\r\n..b".
QByteArray dotStuffed(const QByteArray& content)
{
    QByteArray result;
    result.reserve(content.size() + content.size() / 64 + 8);
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c == '.' && (i == 0 || content.at(i - 1) == '\n')) {
            result += '.';
        }
        result += c;
    }
    return result;
}

} // namespace

// Works from its arguments alone, with no member state; the boundary is random, so two calls with
// the same attachments differ.
QByteArray SmtpMailSender::buildContent(const EmailMessage& message, const QDateTime& now)
{
    QByteArray content;
    content += QStringLiteral("From: %1\r\n").arg(mailbox(message.sender())).toUtf8();
    QStringList recipients;
    for (const EmailAddress& recipient : message.recipients()) {
        recipients << mailbox(recipient);
    }
    content += QStringLiteral("To: %1\r\n").arg(recipients.join(QStringLiteral(", "))).toUtf8();
    content += QStringLiteral("Date: %1\r\nSubject: %2\r\nMIME-Version: 1.0\r\n")
                   .arg(Utils::toMailDateFormatString(now),
                       Utils::toBase64EscapedString(message.subject()))
                   .toUtf8();
    const QList<EmailAttachment> attachments = message.attachments();
    QByteArray boundary;
    if (!attachments.isEmpty()) {
        // A UUID's 16 bytes become 32 hex digits, which need no quotes in the header and will
        // hardly occur in the text.
        boundary = QUuid::createUuid().toRfc4122().toHex();
        content += "Content-Type: multipart/mixed; boundary=" + boundary
            + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
        content += "--" + boundary + "\r\nContent-Disposition: inline\r\n";
    }
    const QByteArray bodyType
        = message.contentType() == EmailMessage::Html ? "text/html" : "text/plain";
    content += "Content-Type: " + bodyType
        + "; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + message.text().toUtf8()
        + "\r\n";
    for (const EmailAttachment& attachment : attachments) {
        if (attachment.isNull()) {
            continue;
        }
        content += "--" + boundary + "\r\nContent-Disposition: attachment; filename=\""
            + Utils::toBase64EscapedText(attachment.fileName()) + "\"\r\nContent-Type: "
            + attachment.mimeType().toUtf8() + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        content += Utils::toWrappedBase64(attachment.content());
    }
    // Tests the list, as the opening above does, and not the parts written, so the multipart is
    // closed even if every attachment was null.
    if (!attachments.isEmpty()) {
        content += "--" + boundary + "--\r\n";
    }
    // The terminator is added after stuffing, or its own dot would be doubled. It stands on a line
    // of its own because the content ends with a line break with or without attachments.
    QByteArray stuffed = dotStuffed(content);
    stuffed += ".\r\n";
    return stuffed;
}

} // namespace email_kit_impl
