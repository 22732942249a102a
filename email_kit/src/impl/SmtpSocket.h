#pragma once

#include "email_kit/src/SmtpClientConfig.h"
#include "email_kit/src/impl/SmtpLine.h"
#include "email_kit/src/impl/SmtpSocketError.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QSslError>

class QSslSocket;

namespace email_kit_impl {

class SmtpSessionEstablisher;

/// The connection of one client to its SMTP server: connects, lets the establisher set the
/// session up, reports Ready, and reconnects after 5 s following a failure worth retrying.
class SmtpSocket : public QObject
{
    Q_OBJECT
public:
    enum State {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
        Ready = 3,
    };

    static constexpr int ReconnectDelayMs = 5000;

    SmtpSocket(const SmtpClientConfig& config, QObject* parent);
    ~SmtpSocket() override;

    SmtpClientConfig config() const { return m_config; }
    State state() const { return m_state; }
    SmtpSocketError error() const { return m_error; }
    /// The TCP/TLS socket of the current attempt, or null; the establisher writes to it.
    QSslSocket* sslSocket() const { return m_sslSocket; }

    /// Sends the bytes in state Ready; drops them in every other state.
    void write(const QByteArray& data);

public slots:
    void reconnect();

signals:
    void stateChanged();
    void newSmtpLine(const email_kit_impl::SmtpLine& line);

private:
    void setState(State state);
    void onSocketStateChanged(QAbstractSocket::SocketState socketState);
    void onSocketErrorOccured(QAbstractSocket::SocketError socketError);
    void onSocketSslErrorsOccured(const QList<QSslError>& errors);
    void onSmtpSessionEstablisherStateChanged();
    void onOverlongLine();
    void destroyEstablisher();
    QString hostPort() const;

    SmtpClientConfig m_config;
    State m_state = Disconnected;
    QSslSocket* m_sslSocket = nullptr;
    SmtpSessionEstablisher* m_establisher = nullptr;
    SmtpSocketError m_error;
};

} // namespace email_kit_impl
