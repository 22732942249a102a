/*
 * Connects the TLS signals of one socket to private handlers; the error and pre-shared-key
 * handlers write to the debug log, the others do nothing.
 */
#include "qtaux_network/src/SslSocketLogger.h"

#include <QDebug>
#include <QSslPreSharedKeyAuthenticator>

SslSocketLogger::SslSocketLogger(QSslSocket* socket)
    : QObject(socket)
{
    // Connecting by member pointer lets plain member functions receive the signals, so the class
    // works without Q_OBJECT.
    connect(socket, &QSslSocket::encrypted, this, &SslSocketLogger::onEncrypted);
    connect(socket, &QSslSocket::encryptedBytesWritten, this,
        &SslSocketLogger::onEncryptedBytesWritten);
    connect(socket, &QSslSocket::modeChanged, this, &SslSocketLogger::onModeChanged);
    connect(socket, &QSslSocket::peerVerifyError, this, &SslSocketLogger::onPeerVerifyError);
    connect(socket, &QSslSocket::preSharedKeyAuthenticationRequired, this,
        &SslSocketLogger::onPreSharedKeyAuthenticationRequired);
    connect(socket, &QSslSocket::sslErrors, this, &SslSocketLogger::onSslErrors);
}

void SslSocketLogger::onEncrypted() { }

void SslSocketLogger::onEncryptedBytesWritten(qint64) { }

void SslSocketLogger::onModeChanged(QSslSocket::SslMode) { }

void SslSocketLogger::onPeerVerifyError(const QSslError& error) { qDebug() << error; }

void SslSocketLogger::onPreSharedKeyAuthenticationRequired(QSslPreSharedKeyAuthenticator*)
{
    // No identity and no key: a pre-shared-key handshake fails.
    qDebug() << "onPreSharedKeyAuthenticationRequired";
}

// Only reports: ignoreSslErrors() is not called here, so logging leaves the handshake's outcome
// unchanged. An error already logged by onPeerVerifyError can appear again in this list.
void SslSocketLogger::onSslErrors(const QList<QSslError>& errors)
{
    for (const QSslError& error : errors)
        qDebug() << error;
}
