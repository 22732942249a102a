#include "qtaux_network/src/TcpListener.h"

#include "foundation/misc/src/IpV4Address.h"
#include "qtaux_network/src/DenyList.h"
#include "qtaux_network/src/SslSocketLogger.h"
#include "qtaux_network/src/TcpSocketProtocolResolver.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/TlsHandshakeThreads.h"
#include "qtaux_network/src/impl/TlsServerContext.h"

#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

DenyList& denyList()
{
    static DenyList list;
    return list;
}

// The socket as its next owner gets it: with the unlimited read buffer of a fresh socket.
QTcpSocket* handedOver(QTcpSocket* socket)
{
    socket->setReadBufferSize(0);
    return socket;
}

QString addressText(const QHostAddress& address)
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    return isIpV4 ? IpV4Address::toDotSeparatedString(ipV4) : address.toString();
}

} // namespace

TcpListener::TcpListener(const HostPort& hostPort, const QSslCertificate& certificate,
    const QSslKey& privateKey, QObject* parent)
    : QTcpServer(parent)
    , m_certificate(certificate)
    , m_privateKey(privateKey)
{
    startListening(hostPort);
}

TcpListener::TcpListener(const HostPort& hostPort, QObject* parent)
    : QTcpServer(parent)
{
    startListening(hostPort);
}

// The handshake threads are joined first, while the listener is whole; a socket already on its
// way back then finds it gone and is closed.
TcpListener::~TcpListener() { m_handshakeThreads.reset(); }

void TcpListener::startListening(const HostPort& hostPort)
{
    qDebug().noquote() << QStringLiteral("Preparing TcpListener, address: ")
            + hostPort.toHostPortString() + QStringLiteral("...");
    if (!listen(QHostAddress(hostPort.m_host), hostPort.m_port)) {
        qCritical().noquote() << QStringLiteral("Error in TcpListener, address: ")
                + hostPort.toHostPortString() + QStringLiteral(", error: ") + errorString();
        std::exit(-1);
    }
    qDebug().noquote() << QStringLiteral(
                              "TcpListener is waiting for incoming connections, address: ")
            + HostPort(serverAddress().toString(), serverPort()).toHostPortString()
            + QStringLiteral("...");
}

bool TcpListener::setDenyList(const QStringList& entries)
{
    QStringList invalid;
    installDenyList(DenyList::fromEntries(entries, &invalid));
    for (const QString& entry : std::as_const(invalid))
        qCritical().noquote() << QStringLiteral("Invalid deny list entry: ") + entry;
    return invalid.isEmpty();
}

void TcpListener::installDenyList(const DenyList& list) { denyList() = list; }

bool TcpListener::isDenied(const QHostAddress& address) { return denyList().contains(address); }

void TcpListener::setMaxUnclassifiedConnections(int maxConnections)
{
    m_maxUnclassifiedConnections = maxConnections;
}

int TcpListener::unclassifiedConnectionCount() const
{
    const int inHandshake = m_handshakeThreads ? m_handshakeThreads->unresolvedCount() : 0;
    return int(findChildren<TcpSocketProtocolResolver*>(Qt::FindDirectChildrenOnly).size())
        + inHandshake;
}

void TcpListener::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket();
    new SslSocketLogger(socket);
    if (!socket->setSocketDescriptor(
            socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCritical().noquote()
            << QStringLiteral(
                   "Failed to call QSslSocket::setSocketDescriptor(), socket descriptor: ")
                + QString::number(socketDescriptor);
        // A descriptor the socket refused is nobody's; one that the framework already closed
        // (or that was never open) is left alone, so no descriptor number is closed twice.
        if (::fcntl(int(socketDescriptor), F_GETFD) != -1)
            ::close(int(socketDescriptor));
        socket->deleteLater();
        return;
    }
    const QHostAddress peer = socket->peerAddress();
    if (isDenied(peer)) {
        qDebug().noquote() << QStringLiteral("Blocked: ") + addressText(peer);
        socket->deleteLater();
        return;
    }
    if (unclassifiedConnectionCount() >= m_maxUnclassifiedConnections) {
        qDebug().noquote() << QStringLiteral("Too many unclassified connections, closing: ")
                + addressText(peer);
        socket->deleteLater();
        return;
    }
    onIncomingConnection(socket);
}

void TcpListener::onIncomingConnection(QSslSocket* qSslSocket)
{
    auto* resolver = new TcpSocketProtocolResolver(qSslSocket, this);
    connect(resolver, &TcpSocketProtocolResolver::resolved, this,
        &TcpListener::onIncomingConnectionProtocolResolved);
}

void TcpListener::onIncomingConnectionProtocolResolved()
{
    auto* resolver = qobject_cast<TcpSocketProtocolResolver*>(sender());
    if (!resolver)
        return;
    QTcpSocket* socket = resolver->takeSocket();
    const TcpSocketProtocolResolver::Protocol protocol = resolver->m_protocol;
    resolver->deleteLater();
    if (socket)
        handOver(socket, protocol);
}

void TcpListener::handOver(QTcpSocket* socket, TcpSocketProtocolResolver::Protocol protocol)
{
    switch (protocol) {
    case TcpSocketProtocolResolver::DataFrame:
        if (TlsSocket::isEncryptedSocket(socket)) {
            emit newDataFrameConnection(handedOver(socket));
        } else {
            qCritical().noquote()
                << QStringLiteral("DataFrame protocol on non-encrypted socket is not supported ")
                    + socket->peerAddress().toString();
            socket->deleteLater();
        }
        return;
    case TcpSocketProtocolResolver::Http:
        emit newHttpConnection(handedOver(socket));
        return;
    case TcpSocketProtocolResolver::WebSocket:
        emit newWebSocketConnection(handedOver(socket));
        return;
    case TcpSocketProtocolResolver::SslHandshake:
        if (TlsSocket::isEncryptedSocket(socket)) {
            qCritical().noquote() << QStringLiteral(
                "Trying to initiate SSL-Handshake on already encrypted socket, aborting "
                "connection...");
            socket->deleteLater();
        } else if (!tlsContext()) {
            qCritical().noquote() << QStringLiteral(
                "Failed to initiate SSL-Handshake, m_certificate or/and m_privateKey are NULLs");
            socket->deleteLater();
        } else {
            startServerEncryption(socket);
        }
        return;
    case TcpSocketProtocolResolver::Undetermined:
    case TcpSocketProtocolResolver::Unknown:
        break;
    }
    qCritical().noquote() << QStringLiteral("Unknown protocol on ")
            + socket->peerAddress().toString();
    socket->deleteLater();
}

qtaux_network_impl::TlsServerContext* TcpListener::tlsContext()
{
    if (!m_tlsContext && !m_isTlsContextRefused) {
        m_tlsContext = qtaux_network_impl::TlsServerContext::create(m_certificate, m_privateKey);
        m_isTlsContextRefused = !m_tlsContext;
    }
    return m_tlsContext.get();
}

void TcpListener::startServerEncryption(QTcpSocket* plain)
{
    // The TLS connection goes on on the descriptor itself, after the bytes the classification
    // has already read; the framework's socket is done with it.
    const QByteArray received = plain->read(plain->bytesAvailable());
    const int descriptor = ::fcntl(int(plain->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    plain->abort();
    plain->deleteLater();
    if (descriptor == -1) {
        qCritical().noquote() << QStringLiteral("Failed to take over the TLS connection of ")
                + addressText(plain->peerAddress());
        return;
    }
    auto* socket = new TlsSocket(descriptor, received, m_tlsContext);
    if (!m_handshakeThreads) {
        m_handshakeThreads = std::make_unique<qtaux_network_impl::TlsHandshakeThreads>(
            [listener = QPointer<TcpListener>(this)](
                QTcpSocket* encrypted, TcpSocketProtocolResolver::Protocol inside) {
                if (listener)
                    listener->handOver(encrypted, inside);
                else
                    encrypted->deleteLater();
            });
    }
    m_handshakeThreads->startServerEncryption(socket);
}
