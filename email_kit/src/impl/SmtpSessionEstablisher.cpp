/*
 * Drives the SMTP dialogue on a connected socket until the session is authenticated or has failed.
 * Reply lines enter through onNewSmtpLine, which picks the next step from m_state; setState then
 * lets enter write the matching command and rests in the state that waits for the reply. The EHLO
 * reply is gathered line by line in m_extensions, which decides between STARTTLS and
 * authentication. The owning socket learns the outcome from stateChanged and state().
 */
#include "email_kit/src/impl/SmtpSessionEstablisher.h"

#include "email_kit/src/impl/SmtpSocket.h"

#include <QSslSocket>
#include <QStringList>

namespace email_kit_impl {

SmtpSessionEstablisher::SmtpSessionEstablisher(SmtpSocket* socket)
    : QObject(socket)
    , m_socket(socket)
{
    connect(socket, &SmtpSocket::newSmtpLine, this, &SmtpSessionEstablisher::onNewSmtpLine);
    const bool isSmtps = socket->config().protocol() == SmtpClientConfig::SMTPS;
    qInfo().noquote() << QStringLiteral("Starting ")
            + (isSmtps ? QStringLiteral("SMTPS") : QStringLiteral("SMTP"))
            + QStringLiteral(" session...");
    // With SMTPS the TLS handshake precedes all SMTP text, so the greeting arrives inside TLS and
    // m_state stays WaitingForGreeting. startClientEncryption needs a connected socket; SmtpSocket
    // creates this object on entering Connected.
    if (isSmtps) {
        qInfo() << "Starting client encryption...";
        socket->sslSocket()->startClientEncryption();
    }
}

// Writes straight to the TLS socket, because SmtpSocket::write drops data until Ready, which comes
// only after this dialogue succeeds.
void SmtpSessionEstablisher::writeCommand(const QByteArray& command)
{
    if (QSslSocket* sslSocket = m_socket->sslSocket()) {
        sslSocket->write(command);
    }
}

SmtpSessionEstablisher::State SmtpSessionEstablisher::enter(State state)
{
    const SmtpClientConfig config = m_socket->config();
    switch (state) {
    case SendingEhlo:
        qInfo() << "Sending EHLO message...";
        // The server may offer other extensions inside TLS, so the second EHLO must not inherit
        // entries from the first.
        m_extensions.clear();
        writeCommand("EHLO " + config.smtpServerHost().toUtf8() + "\r\n");
        return WaitingForEhloReply;
    case SendingStartTls:
        qInfo() << "Sending STARTTLS command...";
        writeCommand("STARTTLS\r\n");
        return WaitingForStartTlsReply;
    case SendingAuthPlain: {
        qInfo() << "Starting AUTH PLAIN...";
        // An empty authorization identity, the user name and the password, separated by zero
        // bytes: user "joe" with password "pw" gives seven bytes before base64.
        const QByteArray credentials
            = '\0' + config.userName().toUtf8() + '\0' + config.password().toUtf8();
        writeCommand("AUTH PLAIN " + credentials.toBase64() + "\r\n");
        return WaitingForAuthReply;
    }
    case SendingAuthLogin:
        qInfo() << "Starting AUTH LOGIN...";
        writeCommand("AUTH LOGIN\r\n");
        return WaitingForAuthLoginChallenge;
    case SendingAuthLoginUserName:
        qInfo() << "Sending AUTH LOGIN USERNAME credential";
        writeCommand(config.userName().toUtf8().toBase64() + "\r\n");
        return WaitingForAuthLoginChallenge;
    case SendingAuthLoginPassword:
        qInfo() << "Sending AUTH LOGIN PASSWORD credential";
        writeCommand(config.password().toUtf8().toBase64() + "\r\n");
        return WaitingForAuthReply;
    default:
        return state;
    }
}

// Passes through a sending state in one call: setState(SendingEhlo) writes EHLO, leaves m_state at
// WaitingForEhloReply and emits once, so listeners do not see SendingEhlo. Setting the current
// state again does nothing.
void SmtpSessionEstablisher::setState(State state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    const State next = enter(state);
    if (next != state) {
        m_state = next;
    }
    emit stateChanged();
}

void SmtpSessionEstablisher::onNewSmtpLine(const SmtpLine& line)
{
    // Each line of the EHLO reply can carry an extension; in the other states only the last line
    // of a reply counts.
    if (m_state == WaitingForEhloReply) {
        onEhloReply(line);
        return;
    }
    if (!line.isLast()) {
        return;
    }
    switch (m_state) {
    case WaitingForGreeting:
        if (line.code() == 220) {
            setState(SendingEhlo);
        } else {
            qInfo().noquote() << "SMTP Server opening message failure, code: "
                    + QString::number(line.code());
            setState(Failed);
        }
        break;
    case WaitingForStartTlsReply:
        if (line.code() == 220) {
            startTlsUpgrade();
        } else {
            qWarning().noquote() << "SMTP STARTTLS procedure failed, code: "
                    + QString::number(line.code());
            setState(Failed);
        }
        break;
    case WaitingForAuthLoginChallenge:
        if (line.code() == 334) {
            onAuthLoginChallenge(line);
        } else {
            qWarning().noquote() << "SMTP AUTH LOGIN procedure failed, code: "
                    + QString::number(line.code());
            setState(Failed);
        }
        break;
    case WaitingForAuthReply:
        if (line.code() == 235) {
            qInfo() << "SMTP session ready..";
            setState(Established);
        } else {
            qWarning().noquote() << "SMTP AUTH procedure failed, code: "
                    + QString::number(line.code());
            setState(AuthFailed);
        }
        break;
    default:
        break;
    }
}

void SmtpSessionEstablisher::onEhloReply(const SmtpLine& line)
{
    // Stored before the isLast check, since the last line can name an extension too. A repeated
    // keyword replaces the earlier text.
    m_extensions.insert(line.keyword(), line.text());
    if (!line.isLast()) {
        return;
    }
    if (line.code() != 250) {
        qWarning().noquote() << "SMTP EHLO failed, code: " + QString::number(line.code());
        setState(Failed);
        return;
    }
    qInfo().nospace() << "SMTP EHLO success. Available extensions: " << m_extensions;
    const SmtpClientConfig config = m_socket->config();
    QSslSocket* sslSocket = m_socket->sslSocket();
    const bool isEncrypted = sslSocket && sslSocket->isEncrypted();
    // After the upgrade isEncrypted is true, so the second EHLO goes on to authentication instead
    // of asking for STARTTLS again.
    if (config.protocol() == SmtpClientConfig::SMTP && !config.isUnencryptedSmtpAllowed()
        && !isEncrypted) {
        if (m_extensions.contains(QStringLiteral("STARTTLS"))) {
            setState(SendingStartTls);
        } else {
            qWarning() << "SMTP Server doesn't support STARTTLS, but Client (config) requires "
                          "encrypted connection";
            setState(EncryptionNotSupported);
        }
        return;
    }
    // Upper case makes the match independent of spelling: "login plain" becomes LOGIN and PLAIN
    // and selects AUTH PLAIN. Without PLAIN, or without an AUTH entry, AUTH LOGIN is tried.
    const QStringList mechanisms = m_extensions.value(QStringLiteral("AUTH"))
                                       .toUpper()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    setState(mechanisms.contains(QStringLiteral("PLAIN")) ? SendingAuthPlain : SendingAuthLogin);
}

void SmtpSessionEstablisher::startTlsUpgrade()
{
    qInfo() << "Starting client encryption...";
    QSslSocket* sslSocket = m_socket->sslSocket();
    if (!sslSocket) {
        return;
    }
    // Whatever the server sent after its 220 was never protected by TLS and could have been
    // injected on the way: only what arrives inside TLS may count.
    sslSocket->readAll();
    // The server sends no second greeting after STARTTLS, so the end of the handshake resumes the
    // dialogue with a new EHLO.
    connect(sslSocket, &QSslSocket::encrypted, this, [this] { setState(SendingEhlo); });
    m_state = WaitingForGreeting;
    sslSocket->startClientEncryption();
}

void SmtpSessionEstablisher::onAuthLoginChallenge(const SmtpLine& line)
{
    // The server names the credential it wants in base64. Only the start is compared, ignoring
    // case, so "Username:" and "USERNAME" both match, and the server decides the order of the
    // prompts.
    const QString challenge = QString::fromUtf8(QByteArray::fromBase64(line.keyword().toLatin1()));
    if (challenge.startsWith(QLatin1String("USERNAME"), Qt::CaseInsensitive)) {
        setState(SendingAuthLoginUserName);
    } else if (challenge.startsWith(QLatin1String("PASSWORD"), Qt::CaseInsensitive)) {
        setState(SendingAuthLoginPassword);
    } else {
        qWarning().noquote()
            << "SMTP AUTH LOGIN procedure failed, server requested unknown credential: "
                + challenge;
        setState(Failed);
    }
}

} // namespace email_kit_impl
