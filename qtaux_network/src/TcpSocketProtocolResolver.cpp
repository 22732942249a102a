#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "qtaux_network/src/TlsSocket.h"
#include "serialization/src/DataFrame.h"

#include <QList>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstring>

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

bool startsWithGet(QByteArrayView head) { return head.startsWith("GET"); }

// Decides on the first eight bytes, except for a GET request, whose header block decides.
TcpSocketProtocolResolver::Protocol resolveHead(QByteArrayView head)
{
    if (head.size() < HeadSize)
        return TcpSocketProtocolResolver::Undetermined;
    // A TLS handshake record (22) whose handshake message is a ClientHello (1).
    if (head.at(0) == char(22) && head.at(5) == char(1))
        return TcpSocketProtocolResolver::SslHandshake;
    if (head.first(HeadSize) == ::DataFrame::DataFrameSignature)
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
        if (m_isFirstBytesDue && m_socket
            && (m_socket->bytesAvailable() > 0 || m_scan.size() > 0)) {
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
        // Nothing is consumed while the protocol is unknown, so the bytes fed before are still
        // the first ones there; only those that came since are scanned.
        const auto* tlsSocket = qobject_cast<const TlsSocket*>(m_socket.data());
        const QByteArray peeked
            = tlsSocket ? QByteArray() : m_socket->peek(m_socket->bytesAvailable());
        const QByteArrayView bytes = tlsSocket ? tlsSocket->peekReceived() : peeked;
        m_protocol = m_scan.feed(bytes.sliced(std::min(m_scan.size(), bytes.size())));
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
    if (head.size() >= HeadSize && startsWithGet(head))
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

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::resolveBytes(QByteArrayView bytes)
{
    return Scan().feed(bytes);
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::resolveGetHeaderBlock(
    QByteArrayView bytes)
{
    // Any head that begins with the method: the lines then decide alone.
    Scan scan;
    scan.m_head = QByteArrayLiteral("GET     ");
    return scan.feed(bytes);
}

TcpSocketProtocolResolver::Protocol TcpSocketProtocolResolver::Scan::feed(QByteArrayView bytes)
{
    m_size += bytes.size();
    if (m_head.size() < HeadSize)
        m_head.append(bytes.first(std::min(HeadSize - m_head.size(), bytes.size())));
    // Lines are followed from the first byte on, before the head tells whether they matter: a
    // GET request's lines decide from its request line on, compared whole, line end included.
    for (qsizetype at = 0; at < bytes.size() && m_blockProtocol == Undetermined;) {
        const auto* end = static_cast<const char*>(
            std::memchr(bytes.data() + at, '\n', size_t(bytes.size() - at)));
        const qsizetype stop = end ? end - bytes.data() + 1 : bytes.size();
        const qsizetype kept = std::clamp<qsizetype>(MaxKeptLine - m_lineSize, 0, stop - at);
        // Past the kept start of a long line nothing is copied, and no place past it is named.
        if (kept > 0)
            std::memcpy(m_line + m_lineSize, bytes.data() + at, size_t(kept));
        m_lineSize += stop - at;
        at = stop;
        if (!end)
            break;
        const QByteArrayView line(m_line, std::min(m_lineSize, MaxKeptLine));
        const bool isWhole = m_lineSize <= MaxKeptLine;
        m_lineSize = 0;
        if (isWhole && line.compare("Upgrade: websocket\r\n", Qt::CaseInsensitive) == 0) {
            if (m_isConnectionUpgradeSeen)
                m_blockProtocol = WebSocket;
            m_isUpgradeSeen = true;
        } else if (isWhole && line.compare("Connection: Upgrade\r\n", Qt::CaseInsensitive) == 0) {
            if (m_isUpgradeSeen)
                m_blockProtocol = WebSocket;
            m_isConnectionUpgradeSeen = true;
        } else if (isWhole && line == "\r\n") {
            m_blockProtocol = Http;
        }
    }
    if (m_head.size() < HeadSize)
        return Undetermined;
    if (!startsWithGet(m_head))
        return resolveHead(m_head);
    if (m_blockProtocol != Undetermined)
        return m_blockProtocol;
    return m_size > MaxGetHeaderBlockSize ? Unknown : Undetermined;
}
