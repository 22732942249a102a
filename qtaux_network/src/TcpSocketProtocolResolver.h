#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>

class QTcpSocket;

/// Tells, by peeking at the first bytes of one accepted socket and without consuming any, which
/// protocol its peer speaks. Lives on the socket's thread as a child of the listener. While it
/// holds the socket it owns it: a resolver that goes away (time-out after 10 s, or 5 s for a
/// plain socket that sent nothing; peer disconnect; parent destroyed) destroys a socket it still
/// holds. The socket's read buffer is limited to UnresolvedReadBufferSize from construction on;
/// whoever takes the socket for good lifts it.
class TcpSocketProtocolResolver : public QObject
{
    Q_OBJECT

public:
    enum Protocol {
        Undetermined = 0,
        DataFrame = 1,
        Http = 2,
        WebSocket = 3,
        SslHandshake = 4,
        Unknown = 5,
    };
    Q_ENUM(Protocol)

    static constexpr int ResolveTimeoutMs = 10000;
    /// A plain connection that has sent nothing at all by then is closed: a client sends its
    /// first bytes as soon as it is connected, and this leaves room for two lost segments
    /// (retransmitted after 1 s and 3 s). Inside TLS the whole time-out holds.
    static constexpr int FirstBytesTimeoutMs = 5000;
    /// A GET header block still without its end past this many buffered bytes is refused.
    static constexpr qsizetype MaxGetHeaderBlockSize = 0x8000;
    /// 32,769: what a socket may buffer until its protocol is known (TLS handshake included);
    /// one byte past the GET bound, so that a peer passing it shows.
    static constexpr qint64 UnresolvedReadBufferSize = MaxGetHeaderBlockSize + 1;

    TcpSocketProtocolResolver(QTcpSocket* socket, QObject* parent);
    ~TcpSocketProtocolResolver() override;

    /// Hands the socket over (null when it is gone); the resolver no longer owns it.
    QTcpSocket* takeSocket();

    /// Inspections by peeking; nothing is read from the socket.
    static Protocol resolve(QTcpSocket* socket);
    static Protocol isWebsocketOrHttpProtocol(QTcpSocket* socket);

    /// The same decisions on bytes already received, from the first byte of the stream.
    static Protocol resolveBytes(QByteArrayView bytes);
    /// The header scan of a GET request on the bytes received so far.
    static Protocol resolveGetHeaderBlock(QByteArrayView bytes);

    /// The decision on a stream fed in pieces as they arrive: each byte is looked at once, so
    /// a peer sending its header block a line (or a byte) per segment costs no more than one
    /// sending it whole. Decides as `resolveBytes` on all the bytes fed so far.
    class Scan
    {
    public:
        /// The bytes that follow those fed before.
        Protocol feed(QByteArrayView bytes);
        qsizetype size() const { return m_size; }

    private:
        friend class TcpSocketProtocolResolver;

        // Longer than every line the scan looks for, so a longer line matches none.
        static constexpr qsizetype MaxKeptLine = 24;

        QByteArray m_head; // the stream's first bytes, up to the eight that decide
        char m_line[MaxKeptLine] = {}; // the start of the line being received
        qsizetype m_lineSize = 0; // all of it so far
        qsizetype m_size = 0;
        bool m_isUpgradeSeen = false;
        bool m_isConnectionUpgradeSeen = false;
        Protocol m_blockProtocol = Undetermined; // what the header lines decided
    };

    Protocol m_protocol = Undetermined;

signals:
    void resolved();

public slots:
    /// True when nothing more is to be done by this resolver (resolved, or going away).
    bool tryResolveProtocol();

private:
    QPointer<QTcpSocket> m_socket;
    bool m_isFirstBytesDue = false;
    Scan m_scan;
};
