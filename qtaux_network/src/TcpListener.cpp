#include "qtaux_network/src/TcpListener.h"

#include "foundation/misc/src/IpV4Address.h"
#include "qtaux_network/src/DenyList.h"
#include "qtaux_network/src/SilentHolderBound.h"
#include "qtaux_network/src/SslSocketLogger.h"
#include "qtaux_network/src/TcpSocketProtocolResolver.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/BoundTicket.h"
#include "qtaux_network/src/impl/TlsHandshakeThreads.h"
#include "qtaux_network/src/impl/TlsServerContext.h"

#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

DenyList& denyList()
{
    static DenyList list;
    return list;
}

using qtaux_network_impl::BoundTicket;

// The socket as its next owner gets it: classified, so out of the bound, and with the unlimited
// read buffer of a fresh socket.
QTcpSocket* handedOver(QTcpSocket* socket)
{
    delete BoundTicket::of(socket);
    socket->setReadBufferSize(0);
    return socket;
}

std::shared_ptr<SilentHolderBound> unclassifiedBound()
{
    return std::make_shared<SilentHolderBound>(
        SilentHolderBound::Limits { TcpListener::DefaultMaxUnclassifiedConnections,
            TcpListener::DefaultMaxUnclassifiedConnectionsPerAddress });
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
    , m_bound(unclassifiedBound())
{
    startListening(hostPort);
}

TcpListener::TcpListener(const HostPort& hostPort, QObject* parent)
    : QTcpServer(parent)
    , m_bound(unclassifiedBound())
{
    startListening(hostPort);
}

// The handshake threads are joined first, while the listener is whole; a socket already on its
// way back then finds it gone and is closed. The notifier goes before the server closes its
// descriptor.
TcpListener::~TcpListener()
{
    m_handshakeThreads.reset();
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
}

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
    // Connections are accepted here rather than by the framework, which answers a process out
    // of descriptors by trying again at once, for as long as the shortage lasts.
    pauseAccepting();
    m_acceptNotifier = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &TcpListener::acceptPending);
    m_acceptRetryTimer = new QTimer(this);
    m_acceptRetryTimer->setSingleShot(true);
    m_acceptRetryTimer->setInterval(AcceptRetryIntervalMs);
    connect(m_acceptRetryTimer, &QTimer::timeout, this, &TcpListener::resumeAccepting);
}

void TcpListener::acceptPending()
{
    const int listening = int(socketDescriptor());
    for (int i = 0; i < MaxAcceptsPerTurn; ++i) {
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor != -1) {
            m_isOutOfDescriptors = false;
            incomingConnection(descriptor);
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED || error == EPROTO)
            continue; // that one connection is gone; the next may be there
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        // Out of descriptors (or memory): the connections stay in the backlog and are taken once
        // the process has room again. Trying at every wake-up would spin this thread meanwhile.
        m_acceptNotifier->setEnabled(false);
        m_acceptRetryTimer->start();
        if (!m_isOutOfDescriptors) {
            m_isOutOfDescriptors = true;
            qCritical().noquote() << QStringLiteral(
                "Cannot accept connections (%1); trying again every %2 ms")
                                         .arg(QString::fromLocal8Bit(std::strerror(error)))
                                         .arg(AcceptRetryIntervalMs);
        }
        return;
    }
}

void TcpListener::resumeAccepting()
{
    m_acceptNotifier->setEnabled(true);
    acceptPending();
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
    SilentHolderBound::Limits limits = m_bound->limits();
    limits.maxTotal = maxConnections;
    m_bound->setLimits(limits);
}

int TcpListener::maxUnclassifiedConnections() const { return m_bound->limits().maxTotal; }

void TcpListener::setMaxUnclassifiedConnectionsPerAddress(int maxConnections)
{
    SilentHolderBound::Limits limits = m_bound->limits();
    limits.maxPerAddress = maxConnections;
    m_bound->setLimits(limits);
}

int TcpListener::maxUnclassifiedConnectionsPerAddress() const
{
    return m_bound->limits().maxPerAddress;
}

void TcpListener::setUnclassifiedSilenceMillis(qint64 millis)
{
    SilentHolderBound::Limits limits = m_bound->limits();
    limits.silenceMillis = millis;
    m_bound->setLimits(limits);
}

int TcpListener::unclassifiedConnectionCount() const { return m_bound->count(); }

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
        // A socket that refuses a descriptor leaves it open and is not its owner: the accepted
        // descriptor is still ours, and closing it here is the one close it gets. Looking first
        // whether it is still open would race with another thread that opens the same number.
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
    const SilentHolderBound::Admission admission
        = m_bound->admit(SilentHolderBound::networkOf(peer));
    if (admission.id == 0) {
        qDebug().noquote() << QStringLiteral("Too many unclassified connections, closing: ")
                + addressText(peer);
        socket->deleteLater();
        return;
    }
    if (admission.closedSilentHolder) {
        qDebug().noquote() << QStringLiteral(
                                  "Closed a silent unclassified connection to admit one of ")
                + addressText(peer);
    }
    onIncomingConnection(socket, admission.id);
}

void TcpListener::onIncomingConnection(QSslSocket* qSslSocket, quint64 holderId)
{
    // The place is given back when the socket goes or is handed over; a TLS handshake takes it
    // on.
    auto* ticket = new BoundTicket(m_bound, holderId, qSslSocket);
    connect(qSslSocket, &QIODevice::readyRead, ticket, &BoundTicket::touch);
    m_bound->setCloser(holderId, [socket = QPointer<QSslSocket>(qSslSocket)] {
        // Its resolver goes with the disconnection, and the socket with it.
        if (socket)
            socket->abort();
    });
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
    // A peer that left while its first bytes were looked at has told its owner to be nobody:
    // its disconnected() went out before anyone listened. Nothing it sent is served.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->deleteLater();
        return;
    }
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
    BoundTicket* ticket = BoundTicket::of(plain);
    const quint64 holderId = ticket ? ticket->take() : 0;
    const int descriptor = ::fcntl(int(plain->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    plain->abort();
    plain->deleteLater();
    if (descriptor == -1) {
        m_bound->release(holderId);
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
            },
            m_bound);
    }
    m_handshakeThreads->startServerEncryption(socket, holderId);
}
