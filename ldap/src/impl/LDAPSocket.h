#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QSslError>
#include <QSslSocket>

class QTimer;

namespace ldap_impl {

/// The TCP or TLS connection of one client, with its service timer: started by the host lookup
/// or the connect and kept running through the TLS handshake until the client stops it once the
/// bind is answered, so a peer that accepts and then stays silent cannot hold a client for ever.
/// On expiry it reports the socket-timeout error through errorOccurred().
class LDAPSocket : public QSslSocket
{
public:
    explicit LDAPSocket(QObject* parent);
    ~LDAPSocket() override;

    void setServiceTimeout(int milliseconds);
    /// Starts the service timer unless it runs.
    void startServiceTimer();
    void stopServiceTimer();
    bool isServiceTimerActive() const;

    QString hostPort() const;

private:
    void onServiceTimerTimeout();
    void onConnected();
    void onEncrypted();
    void onError(QAbstractSocket::SocketError error);
    void onSSLErrors(const QList<QSslError>& errors);
    void onStateChanged(QAbstractSocket::SocketState state);

    QTimer* m_serviceTimer;
};

} // namespace ldap_impl
