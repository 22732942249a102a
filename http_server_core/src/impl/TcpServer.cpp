/*
 * Turns accepted descriptors into sockets and announces them through newConnection. A plain socket
 * is announced at once; a TLS socket first goes through its handshake, and onSslSocketEncrypted
 * announces it. Each socket starts as a child of the server and is scheduled for deletion when it
 * disconnects.
 */
#include "http_server_core/src/impl/TcpServer.h"

#include <QSslSocket>

namespace http_server_core_impl {

TcpServer::TcpServer(QObject* parent)
    : QTcpServer(parent)
    , m_certificate(QByteArray())
{ }

TcpServer::TcpServer(QSslCertificate const& certificate, QSslKey const& key, QObject* parent)
    : QTcpServer(parent)
    , m_certificate(certificate)
    , m_key(key)
{ }

void TcpServer::incomingConnection(qintptr socketDescriptor)
{
    // A null certificate is what selects plain TCP; the key is not consulted.
    if (m_certificate.isNull()) {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            qCritical().noquote() << "Cannot set socket descriptor: " + socket->errorString();
            socket->deleteLater();
            return;
        }
        connect(socket, &QTcpSocket::disconnected, this, &TcpServer::onSocketDisconnected);
        emit newConnection(socket);
        return;
    }

    auto* socket = new QSslSocket(this);
    connect(socket, &QSslSocket::encrypted, this, &TcpServer::onSslSocketEncrypted);
    connect(socket, &QSslSocket::peerVerifyError, this, &TcpServer::onSslSocketPeerVerifyError);
    connect(socket, &QSslSocket::sslErrors, this, &TcpServer::onSslSocketSslErrors);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        qCritical().noquote() << "Cannot set socket descriptor: " + socket->errorString();
        socket->deleteLater();
        return;
    }
    // A handshake that never completes is released with the socket, not kept until the server
    // goes away.
    connect(socket, &QSslSocket::disconnected, socket, [socket]() {
        if (!socket->isEncrypted())
            socket->deleteLater();
    });
    // Certificate and key must be in place before the handshake starts, as the server presents
    // them during it.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->startServerEncryption();
}

void TcpServer::onSslSocketEncrypted()
{
    auto* socket = qobject_cast<QSslSocket*>(sender());
    if (socket == nullptr)
        return;
    connect(socket, &QSslSocket::disconnected, this, &TcpServer::onSocketDisconnected);
    emit newConnection(socket);
}

void TcpServer::onSslSocketPeerVerifyError(QSslError const& error)
{
    qDebug().noquote() << "SSL Socket peer verify error: " + error.errorString();
}

void TcpServer::onSslSocketSslErrors(QList<QSslError> const& errors)
{
    // The errors are only logged. As ignoreSslErrors() is not called, they still count against the
    // handshake.
    for (QSslError const& error : errors)
        qDebug().noquote() << error.errorString();
}

void TcpServer::onSocketDisconnected()
{
    // Deleted later because the socket is still emitting the signal that led here.
    if (QObject* socket = sender())
        socket->deleteLater();
}

} // namespace http_server_core_impl
