#pragma once

#include <QList>
#include <QObject>
#include <QSslError>
#include <QSslSocket>

class QSslPreSharedKeyAuthenticator;

/// Logs the TLS events of one socket at debug level. A child of the socket it watches, so it
/// lives exactly as long as the socket.
class SslSocketLogger : public QObject
{
public:
    explicit SslSocketLogger(QSslSocket* socket);

private:
    void onEncrypted();
    void onEncryptedBytesWritten(qint64 written);
    void onModeChanged(QSslSocket::SslMode mode);
    void onPeerVerifyError(const QSslError& error);
    void onPreSharedKeyAuthenticationRequired(QSslPreSharedKeyAuthenticator* authenticator);
    void onSslErrors(const QList<QSslError>& errors);
};
