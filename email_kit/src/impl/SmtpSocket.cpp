/*
 * Keeps one SMTP connection going through repeated attempts, with setState as the single place
 * where sockets and establishers are created and torn down. Connecting builds a new TLS socket and
 * line reader, Connected hands the dialogue to an establisher, and Ready drops the establisher and
 * opens write to callers. Failures from the socket, the reader or the establisher are recorded in
 * m_error first and then lead to Disconnected, because that transition reads m_error to choose
 * between QUIT, a retry and staying down.
 */
#include "email_kit/src/impl/SmtpSocket.h"

#include "email_kit/src/impl/SmtpLineReader.h"
#include "email_kit/src/impl/SmtpSessionEstablisher.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace email_kit_impl {

SmtpSocket::SmtpSocket(const SmtpClientConfig& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{
    // Deferred to the event loop, so the creator can connect to the signals before the first
    // attempt starts.
    QTimer::singleShot(0, this, &SmtpSocket::reconnect);
}

// Runs the normal teardown, including QUIT on a healthy Ready session. The retry timer it may
// start has this object as context and is dropped with it.
SmtpSocket::~SmtpSocket() { setState(Disconnected); }

void SmtpSocket::write(const QByteArray& data)
{
    if (m_state != Ready || !m_sslSocket) {
        return;
    }
    m_sslSocket->write(data);
}

void SmtpSocket::reconnect() { setState(Connecting); }

QString SmtpSocket::hostPort() const
{
    return m_config.smtpServerHost() + QLatin1Char(':')
        + QString::number(m_config.smtpServerPort());
}

void SmtpSocket::setState(State state)
{
    if (state == m_state) {
        return;
    }
    const State previous = m_state;
    m_state = state;
    switch (state) {
    case Connecting: {
        qInfo().noquote() << "Connecting to: " + hostPort();
        // Cleared for each attempt, so an old failure cannot suppress QUIT or the retry later.
        m_error = SmtpSocketError();
        m_sslSocket = new QSslSocket(this);
        m_sslSocket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        connect(
            m_sslSocket, &QAbstractSocket::stateChanged, this, &SmtpSocket::onSocketStateChanged);
        connect(
            m_sslSocket, &QAbstractSocket::errorOccurred, this, &SmtpSocket::onSocketErrorOccured);
        connect(m_sslSocket, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), this,
            &SmtpSocket::onSocketSslErrorsOccured);
        // The socket owns the reader, so both go away together when the attempt ends.
        auto* reader = new SmtpLineReader(m_sslSocket, m_sslSocket);
        connect(reader, &SmtpLineReader::ready, this, &SmtpSocket::newSmtpLine);
        connect(reader, &SmtpLineReader::overlongLine, this, &SmtpSocket::onOverlongLine);
        m_sslSocket->connectToHost(m_config.smtpServerHost(), m_config.smtpServerPort());
        break;
    }
    case Connected:
        qInfo().noquote() << "Connected to: " + hostPort();
        m_establisher = new SmtpSessionEstablisher(this);
        connect(m_establisher, &SmtpSessionEstablisher::stateChanged, this,
            &SmtpSocket::onSmtpSessionEstablisherStateChanged);
        break;
    case Ready:
        destroyEstablisher();
        break;
    case Disconnected:
        qInfo().noquote() << "Connection closed: " + hostPort();
        destroyEstablisher();
        if (m_sslSocket) {
            QSslSocket* socket = m_sslSocket;
            // Cleared before the teardown, so sslSocket() and write no longer reach the old socket
            // while it closes.
            m_sslSocket = nullptr;
            // QUIT is sent only when a working session is closed without an error; after a failure
            // the server may be unreachable or out of step.
            if (previous == Ready && m_error.isNull()) {
                socket->write("QUIT\r\n");
                if (socket->bytesToWrite() > 0) {
                    socket->flush();
                }
            }
            socket->disconnect();
            // The reader is the socket's child: it must stop talking to us as well.
            const QList<SmtpLineReader*> readers = socket->findChildren<SmtpLineReader*>();
            for (SmtpLineReader* reader : readers) {
                reader->disconnect(this);
            }
            socket->disconnectFromHost();
            // Deletion is deferred because this code can run inside a signal of this very socket,
            // such as errorOccurred.
            socket->deleteLater();
        }
        // A refused connection gives ConnectionError and is tried again after 5000 ms. An
        // AuthError is not recoverable, so the socket stays Disconnected until reconnect is
        // called.
        if (m_error.isNull() || m_error.isRecoverable()) {
            QTimer::singleShot(ReconnectDelayMs, Qt::CoarseTimer, this, &SmtpSocket::reconnect);
        }
        break;
    }
    emit stateChanged();
}

// Called while the establisher may still be emitting stateChanged, hence deleteLater. Its link to
// this socket is cut at once, so it cannot change the state any more.
void SmtpSocket::destroyEstablisher()
{
    if (m_establisher) {
        m_establisher->disconnect(this);
        m_establisher->deleteLater();
        m_establisher = nullptr;
    }
}

void SmtpSocket::onSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    if (socketState == QAbstractSocket::UnconnectedState) {
        m_error = SmtpSocketError::createFrom(m_sslSocket->error());
        if (!m_error.isNull()) {
            qWarning().nospace() << "Socket Error: " << m_sslSocket->error();
            setState(Disconnected);
            return;
        }
        // The TLS socket announces the state of its inner socket before it has copied that
        // socket's error (a failed host lookup, for one): let an error signal that follows in
        // the same turn decide first.
        QPointer<QSslSocket> socket(m_sslSocket);
        QTimer::singleShot(0, this, [this, socket] {
            // By now the socket may be deleted or replaced by a newer attempt, which must not be
            // torn down. If the error is still null, the close counts as an ordinary one and is
            // followed by a retry.
            if (socket && socket == m_sslSocket && m_state != Disconnected) {
                m_error = SmtpSocketError::createFrom(socket->error());
                setState(Disconnected);
            }
        });
    } else if (socketState == QAbstractSocket::ConnectedState) {
        setState(Connected);
    }
}

void SmtpSocket::onSocketErrorOccured(QAbstractSocket::SocketError socketError)
{
    qWarning().nospace() << "Socket Error: " << socketError;
    m_error = SmtpSocketError::createFrom(socketError);
    setState(Disconnected);
}

void SmtpSocket::onSocketSslErrorsOccured(const QList<QSslError>& errors)
{
    // Never ignored: the handshake fails and the error handler records an encryption error.
    qWarning().nospace() << "SSL Handshake failed: " << errors;
}

void SmtpSocket::onSmtpSessionEstablisherStateChanged()
{
    if (!m_establisher) {
        return;
    }
    // Only final outcomes matter here; the steps in between fall through to default. m_error is
    // set before setState, which reads it to decide on a retry.
    switch (m_establisher->state()) {
    case SmtpSessionEstablisher::Established:
        setState(Ready);
        break;
    case SmtpSessionEstablisher::AuthFailed:
        m_error = SmtpSocketError(SmtpSocketError::AuthError);
        setState(Disconnected);
        break;
    case SmtpSessionEstablisher::EncryptionNotSupported:
        m_error = SmtpSocketError(SmtpSocketError::EncryptionError);
        setState(Disconnected);
        break;
    case SmtpSessionEstablisher::Failed:
        m_error = SmtpSocketError(SmtpSocketError::SmtpServerError);
        setState(Disconnected);
        break;
    default:
        break;
    }
}

void SmtpSocket::onOverlongLine()
{
    qWarning() << "SMTP reply line longer than" << SmtpLineReader::MaxLineLength
               << "bytes, closing the connection";
    // Recorded as a connection error, so the attempt is repeated after the delay.
    m_error = SmtpSocketError(SmtpSocketError::ConnectionError);
    setState(Disconnected);
}

} // namespace email_kit_impl
