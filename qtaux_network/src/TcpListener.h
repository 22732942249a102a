#pragma once

#include "foundation/misc/src/HostPort.h"
#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class DenyList;
class QHostAddress;
class SilentHolderBound;
class QSocketNotifier;
class QSslSocket;
class QTcpSocket;
class QTimer;

namespace qtaux_network_impl {
class TlsHandshakeThreads;
class TlsServerContext;
} // namespace qtaux_network_impl

/// The server socket of the one port on which every kind of client is served. Each accepted
/// connection is classified by a TcpSocketProtocolResolver and leaves through one of the three
/// signals, whose receiver then owns the socket (its unread data untouched): a TlsSocket inside
/// TLS, the framework's QSslSocket, unencrypted, otherwise.
/// A TLS handshake is answered with the certificate and key given here, and the protocol is
/// resolved again inside TLS; data frames are accepted only inside TLS. The handshake and the
/// resolution inside TLS run on the listener's own handshake threads, and the socket comes back
/// to the listener's thread before it leaves. A socket whose peer left before then is closed
/// instead: it leaves only connected, so that its receiver learns of the end.
///
/// Lives on the thread that creates it. A failure to listen ends the process with status -1.
class TcpListener : public QTcpServer
{
    Q_OBJECT

public:
    /// At most this many connections wait for classification at once, by default: each costs
    /// a descriptor and, in its TLS handshake, some tens of KiB, and a working client leaves
    /// within a round trip or two. At the bound a silent one makes room (see SilentHolderBound).
    static constexpr int DefaultMaxUnclassifiedConnections = 1024;
    /// Of those, at most this many silent ones from one peer network (an IPv4 address, an IPv6
    /// /64), so that one host's stalled sockets cannot take every slot: an eighth. Its active
    /// ones, a site's clients behind one address connecting at once, count only in the total.
    static constexpr int DefaultMaxUnclassifiedConnectionsPerAddress = 128;
    /// While the process has no descriptor left, accepting waits this long between attempts.
    static constexpr int AcceptRetryIntervalMs = 1000;
    /// Connections taken in one turn of the event loop at most; the others wait in the backlog
    /// for the next turn.
    static constexpr int MaxAcceptsPerTurn = 64;

    /// The two bounds on connections waiting for classification, as an operator sets them.
    struct UnclassifiedLimits
    {
        int maxTotal = DefaultMaxUnclassifiedConnections;
        int maxPerAddress = DefaultMaxUnclassifiedConnectionsPerAddress;
    };

    TcpListener(const HostPort& hostPort, const QSslCertificate& certificate,
        const QSslKey& privateKey, QObject* parent);
    /// Without certificate and key every TLS handshake is refused.
    TcpListener(const HostPort& hostPort, QObject* parent);
    ~TcpListener() override;

    /// Replaces the process-wide deny list, shared by all listeners: IPv4 addresses in dotted
    /// form, IPv4 networks ("10.0.0.0/8"), IPv6 addresses and IPv6 networks ("2001:db8::/32").
    /// Returns false, logs each malformed entry and keeps the valid ones when an entry is not an
    /// address. Call it on the listeners' thread.
    static bool setDenyList(const QStringList& entries);
    /// Replaces it with a list already read (IPv4 networks among its entries).
    static void installDenyList(const DenyList& list);
    /// Whether a peer of this address is turned away; an IPv4-mapped IPv6 address is judged by
    /// its IPv4 address.
    static bool isDenied(const QHostAddress& address);

    void setUnclassifiedLimits(const UnclassifiedLimits& limits)
    {
        setMaxUnclassifiedConnections(limits.maxTotal);
        setMaxUnclassifiedConnectionsPerAddress(limits.maxPerAddress);
    }
    /// A connection at a full bound closes the one silent longest, of the network with the most
    /// silent ones, or is closed at once when none is silent, so that peers that stay silent
    /// cannot exhaust the process before the classification time-out. 0 or less: no bound.
    void setMaxUnclassifiedConnections(int maxConnections);
    int maxUnclassifiedConnections() const;
    /// Silent connections of one network; a connection of a network at its bound closes the
    /// network's one silent longest. 0 or less: no bound.
    void setMaxUnclassifiedConnectionsPerAddress(int maxConnections);
    int maxUnclassifiedConnectionsPerAddress() const;
    /// How long a connection that has received nothing is still active
    /// (SilentHolderBound::DefaultSilenceMillis unless set).
    void setUnclassifiedSilenceMillis(qint64 millis);
    /// Connections whose protocol is not known yet, those in their TLS handshake included.
    int unclassifiedConnectionCount() const;

signals:
    void newDataFrameConnection(QTcpSocket* socket);
    void newHttpConnection(QTcpSocket* socket);
    void newWebSocketConnection(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private slots:
    void onIncomingConnectionProtocolResolved();

private:
    void onIncomingConnection(QSslSocket* qSslSocket, quint64 holderId);
    void startListening(const HostPort& hostPort);
    void acceptPending();
    void resumeAccepting();
    void handOver(QTcpSocket* socket, TcpSocketProtocolResolver::Protocol protocol);
    qtaux_network_impl::TlsServerContext* tlsContext();
    void startServerEncryption(QTcpSocket* plain);

    QSslCertificate m_certificate;
    QSslKey m_privateKey;
    // Shared with the handshake threads and the sockets' tickets, which may outlive the
    // listener.
    std::shared_ptr<SilentHolderBound> m_bound;
    QSocketNotifier* m_acceptNotifier = nullptr;
    QTimer* m_acceptRetryTimer = nullptr;
    bool m_isOutOfDescriptors = false;
    std::shared_ptr<qtaux_network_impl::TlsServerContext> m_tlsContext;
    bool m_isTlsContextRefused = false;
    std::unique_ptr<qtaux_network_impl::TlsHandshakeThreads> m_handshakeThreads;
};
