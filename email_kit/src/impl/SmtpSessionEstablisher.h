#pragma once

#include "email_kit/src/impl/SmtpLine.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace email_kit_impl {

class SmtpSocket;

/// Takes a fresh connection from the greeting to an authenticated session: EHLO, STARTTLS
/// where encryption is required, EHLO again inside TLS, then AUTH PLAIN or AUTH LOGIN.
class SmtpSessionEstablisher : public QObject
{
    Q_OBJECT
public:
    enum State {
        WaitingForGreeting = 0,
        SendingEhlo = 1,
        WaitingForEhloReply = 2,
        SendingStartTls = 3,
        WaitingForStartTlsReply = 4,
        SendingAuthPlain = 5,
        SendingAuthLogin = 6,
        WaitingForAuthLoginChallenge = 7,
        SendingAuthLoginUserName = 8,
        SendingAuthLoginPassword = 9,
        WaitingForAuthReply = 10,
        Established = 11,
        AuthFailed = 12,
        EncryptionNotSupported = 13,
        Failed = 14,
    };

    explicit SmtpSessionEstablisher(SmtpSocket* socket);

    State state() const { return m_state; }

public slots:
    void onNewSmtpLine(const email_kit_impl::SmtpLine& line);

signals:
    void stateChanged();

private:
    void setState(State state);
    /// Runs the entry action without announcing it; returns the state to pass on to, or the
    /// same state.
    State enter(State state);
    void writeCommand(const QByteArray& command);
    void onEhloReply(const SmtpLine& line);
    void onAuthLoginChallenge(const SmtpLine& line);
    void startTlsUpgrade();

    SmtpSocket* m_socket;
    State m_state = WaitingForGreeting;
    QMap<QString, QString> m_extensions;
};

} // namespace email_kit_impl
