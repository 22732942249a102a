#pragma once

#include "email_kit/src/impl/MailMessageQueueEntry.h"
#include "email_kit/src/impl/SmtpLine.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

namespace email_kit_impl {

class SmtpSocket;

/// Sends one message over a Ready connection: MAIL FROM, RCPT TO per recipient, DATA and the
/// content, and ends in Sent or Failed. A failure after MAIL FROM was accepted resets the
/// transaction with RSET first, so the next message on the connection starts clean.
class SmtpMailSender : public QObject
{
    Q_OBJECT
public:
    enum State {
        Idle = 0,
        SendingMailFrom = 1,
        WaitingForMailFromReply = 2,
        SendingRcptTo = 3,
        WaitingForRcptToReply = 4,
        SendingData = 5,
        WaitingForDataReply = 6,
        SendingContent = 7,
        WaitingForContentReply = 8,
        Sent = 9,
        Failed = 10,
        SendingReset = 11,
        WaitingForResetReply = 12,
    };

    SmtpMailSender(SmtpSocket* socket, const MailMessageQueueEntry& entry, QObject* parent);

    State state() const { return m_state; }

    /// The DATA content of the message, dot-stuffed and ended by the end-of-data line.
    static QByteArray buildContent(const EmailMessage& message, const QDateTime& now);

public slots:
    void onNewSmtpLine(const email_kit_impl::SmtpLine& line);

signals:
    void stateChanged();

private:
    void setState(State state);
    State enter(State state);
    void failTransaction();

    SmtpSocket* m_socket;
    State m_state = Idle;
    MailMessageQueueEntry m_entry;
    int m_recipientIndex = 0;
};

} // namespace email_kit_impl
