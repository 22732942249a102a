#pragma once

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "qtaux_network/src/SilentHolderBound.h"

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>

#include <memory>

class HttpSession;

namespace http_server_core_impl {
class HttpSessionPool;
class ServerSocketHandler;
class TcpListener;
} // namespace http_server_core_impl

/// Entry point of the HTTP/1.1 server: takes connected sockets (plain, or TLS with encryption
/// running), runs one connection handler per socket and emits one context per request. Keeps the
/// HTTP sessions. Everything runs on the thread that owns the server and the sockets.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    /// Bytes that the spooled parts of all multipart bodies of the process may hold on disk
    /// together (1 GiB): uploads are refused before they fill the disk the database lives on.
    static constexpr qint64 DefaultTemporaryFileBytesLimit = Q_INT64_C(1073741824);
    /// Largest body a request may announce (64 KiB) until the application raises it for the
    /// routes that take bodies: a body is read before any route sees its request, and a route
    /// that answers without reading one would otherwise still cost the whole of it.
    static constexpr qint64 DefaultMaxBodySize = 65536;
    /// Memory that the bodies of all connections of the process hold together (64 MiB): a body
    /// of known size the memory its bytes received so far take (a size announced and not sent
    /// costs nothing), a multipart body its streaming buffers. A body whose bytes would pass it
    /// is refused with 503 when they arrive, a multipart body before any of it is read.
    static constexpr qint64 DefaultBodyMemoryLimit = Q_INT64_C(67108864);
    /// A request's head, from its first byte to the end of its header block (20 s): a few
    /// packets for any client, so a peer trickling header lines holds its socket no longer.
    static constexpr qint64 DefaultHeaderDeadlineMs = 20000;
    /// A body, from the end of its header block (20 s), extended by a second for every
    /// `DefaultBodyMinBytesPerSecond` (4 KiB) that arrived: slower than any working link, so
    /// only a peer holding the body back is cut off, however large the body.
    static constexpr qint64 DefaultBodyDeadlineMs = 20000;
    static constexpr qint64 DefaultBodyMinBytesPerSecond = 4096;
    /// A connection with no request begun and none being answered (60 s): long enough for a
    /// browser to reuse it for the next request, and the same bound for a peer that was
    /// classified as HTTP and then went silent.
    static constexpr qint64 DefaultIdleDeadlineMs = 60000;
    /// A response whose bytes the peer takes none of for this long (30 s) ends its connection:
    /// a peer that reads takes some every round trip, and the kernel's retransmissions to a
    /// live peer that lost packets are all sent within it; only a peer that stopped reading
    /// holds its response, its socket and the requests behind them this long.
    static constexpr qint64 DefaultWriteStallMs = 30000;
    /// Time the bodies of one connection's requests may take to arrive, all together (60 s):
    /// past it the answer then being written is the connection's last. A body holds its share
    /// of the memory while it arrives; without this a peer sending bodies at the lowest rate
    /// would hold one on a kept-alive connection for ever. A client whose bodies come with
    /// their requests spends milliseconds of it per request.
    static constexpr qint64 DefaultBodyHoldMs = 60000;

    /// Connections of one server at once (1,024): each holds a descriptor, its buffers and what
    /// its requests hold; as many as the sockets that may wait for their classification.
    static constexpr int DefaultMaxConnections = 1024;
    /// Silent ones of those from one IPv4 address or IPv6 /64 (128, an eighth), so that one
    /// host's idle or stalled connections cannot take every slot; a site's active clients
    /// behind one address count only in the total.
    static constexpr int DefaultMaxConnectionsPerAddress = 128;

    /// The bounds on a server's connections. At a full bound the connection silent longest
    /// (nothing received nor written for `silenceMillis`), of the address with the most silent
    /// ones, is closed for the newcomer; only when none is silent is the newcomer closed at once
    /// (see SilentHolderBound). 0 or less: no bound.
    struct ConnectionLimits
    {
        int maxTotal = DefaultMaxConnections;
        int maxPerAddress = DefaultMaxConnectionsPerAddress;
        qint64 silenceMillis = SilentHolderBound::DefaultSilenceMillis;
    };

    /// The deadlines of every connection of a server; a peer that misses one is disconnected
    /// without an answer. None of the peer's runs while the server holds things up: an
    /// unanswered request, a connection paused for its pending responses; while a response is
    /// being written, the write's own runs.
    struct Deadlines
    {
        qint64 headerMs = DefaultHeaderDeadlineMs;
        qint64 bodyMs = DefaultBodyDeadlineMs;
        qint64 bodyMinBytesPerSecond = DefaultBodyMinBytesPerSecond;
        qint64 idleMs = DefaultIdleDeadlineMs;
        qint64 writeStallMs = DefaultWriteStallMs;
        qint64 bodyHoldMs = DefaultBodyHoldMs;
    };

    /// `expectContinue` set: "Expect" headers are answered and a request reaches the application
    /// only once its whole body has arrived.
    HttpServer(bool expectContinue, QObject* parent);
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    bool isExpectContinueEnabled() const { return m_expectContinue; }

    /// The bound on the part files of all servers of the process; a body that would pass it is
    /// refused with 413 and its files are removed. Holds for every byte written after the call.
    static void setTemporaryFileBytesLimit(qint64 bytes);
    static qint64 temporaryFileBytesLimit();
    /// Bytes the part files of all live requests hold now.
    static qint64 temporaryFileBytesInUse();

    /// The bound on the memory of the bodies of all servers of the process; holds for every body
    /// begun after the call.
    static void setBodyMemoryLimit(qint64 bytes);
    /// Memory the bodies of all live requests hold now.
    static qint64 bodyMemoryInUse();

    /// The largest body a request to this server may announce; a larger one is refused with
    /// 413. A body held in memory stays within 200 MiB whatever the setting. Holds for
    /// connections that begin after the call.
    void setMaxBodySize(qint64 bytes);
    qint64 maxBodySize() const { return m_maxBodySize; }
    /// Holds for connections that begin after the call; a deadline of 0 or less is none.
    void setDeadlines(Deadlines const& deadlines) { m_deadlines = deadlines; }
    Deadlines const& deadlines() const { return m_deadlines; }
    /// Holds for connections that come after the call.
    void setConnectionLimits(ConnectionLimits const& limits);
    ConnectionLimits connectionLimits() const;
    /// Connections open now (not those closed to make room).
    int connectionCount() const;

    /// The session of the request: found through its "SessionId" cookie (and touched), or newly
    /// created, registered and announced to the client by a "Set-Cookie" on the response.
    HttpSession* getOrCreateHttpSession(HttpRequestContext* context);

    /// The server's own listener; the process ends with status 1 when it cannot listen.
    void startHttpListener(QString const& host, quint16 port);
    void startHttpsListener(
        QString const& host, quint16 port, QSslCertificate const& certificate, QSslKey const& key);
    /// The port the own listener is bound to, 0 without a listener.
    quint16 listeningPort() const;

    http_server_core_impl::HttpSessionPool* sessionPool() const { return m_sessionPool; }

public slots:
    /// Takes the socket over and serves it, unless the connection bounds refuse it: then it is
    /// closed and freed.
    void handleIncomingConnection(QTcpSocket* socket);

signals:
    void httpRequest(HttpRequestContext* context);

protected:
    virtual HttpRequestContext* createHttpRequestContext(HttpRequest* request);
    /// A new session without parent; the pool adopts it.
    virtual HttpSession* createHttpSession(HttpRequestContext* context);

private:
    friend class http_server_core_impl::ServerSocketHandler;
    void setupHttpListener();

    http_server_core_impl::TcpListener* m_listener = nullptr;
    http_server_core_impl::HttpSessionPool* m_sessionPool = nullptr;
    bool m_expectContinue = true;
    qint64 m_maxBodySize = DefaultMaxBodySize;
    Deadlines m_deadlines;
    // Shared with the connections, which may outlive the server.
    std::shared_ptr<SilentHolderBound> m_connectionBound;
    qint64 m_lastRefusalLogMillis = 0;
    int m_refusedSinceLog = 0;
};
