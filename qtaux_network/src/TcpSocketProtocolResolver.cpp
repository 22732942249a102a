#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "qtaux_network/src/TlsSocket.h"
#include "serialization/src/DataFrame.h"

#include <QBuffer>
#include <QList>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype HeadSize = 8;

const QList<QByteArray>& httpMethods()
{
    static const QList<QByteArray> methods = {
        QByteArrayLiteral("GET"),
        QByteArrayLiteral("HEAD"),
        QByteArrayLiteral("POST"),
        QByteArrayLiteral("PUT"),
        QByteArrayLiteral("DELETE"),
        QByteArrayLiteral("CONNECT"),
        QByteArrayLiteral("OPTIONS"),
        QByteArrayLiteral("TRACE"),
        QByteArrayLiteral("PATCH"),
    };
    return methods;
}

bool startsWithGet(const QByteArray& head) { return head.startsWith("GET"); }

// Decides on the first eight bytes, except for a GET request, whose header block decides.
TcpSocketProtocolResolver::Protocol resolveHead(const QByteArray& head)
{
    if (head.size() < HeadSize)
        return TcpSocketProtocolResolver::Undetermined;
    // A TLS handshake record (22) whose handshake message is a ClientHello (1).
    if (head.at(0) == char(22) && head.at(5) == char(1))
        return TcpSocketProtocolResolver::SslHandshake;
    if (head.left(HeadSize) == ::DataFrame::DataFrameSignature)
        return TcpSocketProtocolResolver::DataFrame;
    for (const QByteArray& method : httpMethods()) {
        if (head.startsWith(method))
            return TcpSocketProtocolResolver::Http;
    }
    return TcpSocketProtocolResolver::Unknown;
}

} // namespace

TcpSocketProtocolResolver::TcpSocketProtocolResolver(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
{
    // Bytes the kernel holds beyond this stay there, so a peer that never gets classified costs
    // at most this much memory.
    socket->setReadBufferSize(UnresolvedReadBufferSize);
    if (tryResolveProtocol())
        return;
    connect(socket, &QObject::destroyed, this, &QObject::deleteLater);
    connect(socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QIODevice::readyRead, this, &TcpSocketProtocolResolver::tryResolveProtocol);
    auto* timer = new GreenTimer(this);
    m_isFirstBytesDue = !qobject_cast<TlsSocket*>(socket) && socket->bytesAvailable() == 0;
    timer->setInterval(m_isFirstBytesDue ? FirstBytesTimeoutMs : ResolveTimeoutMs);
    timer->setSingleShot(true);
    connect(timer, &GreenTimer::timeout, this, [this, timer] {
        // Bytes are only peeked here: a peer that has sent some still has them buffered.
        if (m_isFirstBytesDue && m_socket && m_socket->bytesAvailable() > 0) {
            m_isFirstBytesDue = false;
            timer->start(ResolveTimeoutMs - FirstBytesTimeoutMs);
            return;
        }
        timer->deleteLater();
        deleteLater();
    });
    timer->start();
}

TcpSocketProtocolResolver::~TcpSocketProtocolResolver()
{
    if (QTcpSocket* socket = m_socket.data()) {
        m_socket = nullptr;
        socket->disconnect(this);
        delete socket;
    }
}

QTcpSocket* TcpSocketProtocolResolver::takeSocket()
{
    QTcpSocket* socket = m_socket.data();
    m_socket = nullptr;
    return socket;
}

bool TcpSocketProtocolResolver::tryResolveProtocol()
{
    if (m_protocol != Undetermined)
        return true;
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_protocol = resolve(m_socket);
        if (m_protocol == Undetermined)
            return false;
        m_socket->disconnect(this);
        // The listener connects to resolved() only after the constructor returns.
        QTimer::singleShot(0, this, &TcpSocketProtocolResolver::resolved);
        return true;
    }
    deleteLater();
    return true;
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::resolve(QTcpSocket* socket)
{
    // Decrypted bytes are looked at where they lie, without a peek buffer that would stay.
    if (const auto* tlsSocket = qobject_cast<const TlsSocket*>(socket))
        return resolveBytes(tlsSocket->peekReceived());
    const QByteArray head = socket->peek(HeadSize);
    if (head.size() >= HeadSize && startsWithGet(head) && resolveHead(head) == Http)
        return isWebsocketOrHttpProtocol(socket);
    return resolveHead(head);
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::isWebsocketOrHttpProtocol(
    QTcpSocket* socket)
{
    if (!socket->canReadLine())
        return socket->bytesAvailable() > MaxGetHeaderBlockSize ? Unknown : Undetermined;
    return resolveGetHeaderBlock(socket->peek(socket->bytesAvailable()));
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::resolveBytes(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(HeadSize);
    if (head.size() >= HeadSize && startsWithGet(head) && resolveHead(head) == Http)
        return resolveGetHeaderBlock(bytes);
    return resolveHead(head);
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::resolveGetHeaderBlock(
    const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return Unknown;
    bool upgradeSeen = false;
    bool connectionUpgradeSeen = false;
    while (buffer.canReadLine()) {
        const QByteArray line = buffer.readLine();
        if (line.compare("Upgrade: websocket\r\n", Qt::CaseInsensitive) == 0) {
            if (connectionUpgradeSeen)
                return WebSocket;
            upgradeSeen = true;
        } else if (line.compare("Connection: Upgrade\r\n", Qt::CaseInsensitive) == 0) {
            if (upgradeSeen)
                return WebSocket;
            connectionUpgradeSeen = true;
        } else if (line == "\r\n") {
            return Http;
        }
    }
    return bytes.size() > MaxGetHeaderBlockSize ? Unknown : Undetermined;
}
