#pragma once

#include "server/tcp_connection/src/impl/TcpFrameReader.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerStats.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>

class GreenTimer;
class TcpConnection;
class QTcpSocket;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

class ConnectionInbox;
class OutgoingFrame;
class TcpSocketWorker;
class TcpSocketWorkerThread;
struct ReceiveBacklog;

/// What an encoding on another thread needs to wake its worker: the worker's thread while the
/// worker lives, null once it is gone. Shared by the worker and its encodings.
struct EncodingHandoff
{
    std::mutex mutex;
    // Guarded by mutex.
    TcpSocketWorkerThread* thread = nullptr;
    QPointer<TcpSocketWorker> worker;
};

/// Does everything with one connection's socket: reads and cuts frames, decodes and encodes
/// messages, buffers and writes, enforces the ping time-out. Constructed on the main thread,
/// then lives on one worker thread (moved there with its socket) until it is deleted there.
class TcpSocketWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxDataFrameSize = DataFrame::MaxDataSize;
    /// The largest frame a connection without a session may announce; a larger one closes it.
    /// Before login only the requests that need no session are served (handshake, TCP ping,
    /// login, connection init, user-name availability, self-registration requirements,
    /// self-registration, sending and checking an e-mail verification code); any other message
    /// gets the same short refusal whatever its size. Their largest bodies, in argument-list
    /// bytes (a tag, and a 4-byte length before strings, byte arrays and lists; strings in UTF-8,
    /// at most 3 bytes per UTF-16 unit):
    /// - handshake: request id and version 2 x 5, the server's host name (a host name of at most
    ///   253 units) 5 + 759, port 3, the set of supported message types (distinct 16-bit values,
    ///   so at most 65,536 of them) 5 + 131,072: 131,854, the largest;
    /// - login: request id 5, user name and password (at most 128 units each) 2 x (5 + 384),
    ///   client type 2, device token (push services issue 64 to about 200 characters; even 4,096
    ///   units) 5 + 12,288, production flag 2: 13,080;
    /// - self-registration: name and password as above, e-mail address (at most 253 units)
    ///   5 + 759, verification code (16 hex digits) 5 + 16: 1,568; the e-mail verification
    ///   requests, user-name availability, connection init (a 32-byte session id), ping and
    ///   self-registration requirements are smaller still.
    /// The message frame adds its 2-byte type; a compressed body (accepted before login) adds
    /// the 2-byte mark, the 4-byte length and zlib's bound over incompressible input
    /// (n/4096 + n/16384 + 13 bytes): 131,854 + 8 + 32 + 8 + 13 = 131,915. Rounded up to 132 KiB.
    static constexpr int MaxDataFrameSizeBeforeLogin = 0x21000;
    /// What the unfinished frames of all connections without a session may hold together. The
    /// per-connection bound times the connections that may be open is far more (65,536 of them
    /// would be 8 GiB); a well-behaved client's frames before login are small and complete
    /// within one read, so it holds nothing between reads, and 64 MiB still lets about 500 peers
    /// send the largest such frame in pieces at once, no more than eight logged-in connections
    /// may hold.
    static constexpr qint64 PreLoginReceiveBudget = 0x4000000;
    /// What the socket itself may buffer for a connection without a session: one TLS record,
    /// the most that one decryption step yields anyway.
    static constexpr qint64 PreLoginReadBufferSize = 16384;
    /// Answers and events held for a peer that does not read them, past which the connection
    /// closes (after a warning) so that its client reconnects and resynchronises: dropping one
    /// frame and going on would leave the client believing a state that lacks it. Five of the
    /// largest frames.
    static constexpr qsizetype MaxOutBufferSize = 0x2800000;
    /// Past this much held for the peer, its socket is not read until half of it is written:
    /// a client that sends requests faster than it reads their answers is read more slowly.
    /// One of the largest frames, so that a large answer alone does not stop the reading.
    static constexpr qsizetype OutBufferPauseSize = 0x800000;
    /// The bound before login, past which the connection closes at once (its reading does not
    /// pause first): what a connection without a session is answered is small (a handshake, a
    /// login's answer, the registration requirements, refusals), so a peer that lets this much
    /// pile up beyond what the system's socket buffers took is not reading at all. The largest
    /// of those answers is a refusal that shows the peer's message, at most 4,096 characters
    /// (BoundedText::DefaultMaxLength), about 12 KiB in UTF-8: this holds five of them, and all
    /// the connections without a session that may be open (TcpConnectionPool::SessionlessLimits)
    /// hold no more than 256 MiB together.
    static constexpr qsizetype MaxOutBufferSizeBeforeLogin = 0x10000;
    /// What the socket may buffer while its reading is paused: the TLS socket stops taking
    /// records from the system once this much waits, and TCP pushes back on the peer.
    static constexpr qint64 PausedReadBufferSize = 16384;
    /// Frames dropped for their checksum one after the other, past which the peer is not
    /// speaking the protocol and its connection closes: each one is logged, and a stream of
    /// them costs no memory but would fill the log.
    static constexpr int MaxDroppedFramesInARow = 16;
    static constexpr qint64 PingTimeoutMillis = 45000;
    /// How long a connection's reading may stay paused for what waits on the main thread with
    /// no progress at all (no message of it handled or given back, no frame sent to it, no byte
    /// written to it), past which it is closed with a critical line that tells what it waited
    /// for: a fault that nobody found yet costs its client a reconnect, not a frozen session.
    /// Above the longest legitimate wait, a login's hold (at most 30 s) behind the password
    /// work, and above the ping time-out, which closes a peer that does not read first.
    static constexpr qint64 StalledPauseMillis = 60000;
    static constexpr qint64 FlushRetryMillis = 100;
    /// How long a socket with unsent answers may take to deliver them once its worker is gone.
    static constexpr int LingerMillis = 5000;

    /// The ping time-out of the workers initialised from now on (PingTimeoutMillis for 0 or
    /// less); tests shorten it.
    static void setPingTimeoutMillis(qint64 millis);
    /// How long a pause may go without progress for the workers initialised from now on
    /// (StalledPauseMillis for 0 or less); tests shorten it.
    static void setStalledPauseMillis(qint64 millis);
    /// The budget of unfinished frames before login (PreLoginReceiveBudget for 0 or less); tests
    /// make it small.
    static void setPreLoginReceiveBudget(qint64 bytes);
    /// The bounds of what is held for one peer after login (MaxOutBufferSize for 0 or less;
    /// reading pauses at a fifth of it) and before (MaxOutBufferSizeBeforeLogin for 0 or
    /// less), for the workers constructed from now on; tests make them small.
    static void setMaxOutBufferSizes(qsizetype afterLogin, qsizetype beforeLogin);
    /// What the unfinished frames of connections without a session hold now, all threads.
    static qint64 preLoginHeldBytes();

    /// Takes the socket over as its child.
    explicit TcpSocketWorker(QTcpSocket* socket);
    ~TcpSocketWorker() override;

    /// Main thread, before the worker moves: where the messages received go, and the count of
    /// them still waiting there, which pauses the reading at its bounds.
    void setReceiver(ConnectionInbox* inbox, const QPointer<TcpConnection>& connection);
    const std::shared_ptr<ReceiveBacklog>& receiveBacklog() const { return m_backlog; }

    /// Runs once on the worker thread, before anything else there.
    void init();
    /// Writes the frame in the form this connection speaks (compressed or not), behind the
    /// frames still waiting for their encoding on another thread.
    void send(const QSharedPointer<const OutgoingFrame>& frame);
    /// The frame at the head of those waiting has been encoded on another thread.
    void onFrameEncoded();
    /// Deletes the worker once the frames it took have been written (at once when none waits).
    void release();
    /// Closes the socket once everything queued so far is written.
    void closeAfterFlush();
    /// Closes the socket at once, dropping what is held for the peer.
    void abortConnection();
    /// The connection carries a session from now on: the frame limit and read buffer of a
    /// logged-in connection apply, and its bytes leave the budget of those without one.
    void onUserSessionBound();
    void onPingTimeout();
    /// The pause's time without progress has passed: closes the connection unless it moved.
    void onPauseStalled();
    /// What the client sent has drained on the main thread: reads again unless something
    /// else still holds the reading.
    void resumeReading();
    /// Bytes held for the peer: the worker's own and those the socket has not written yet.
    qsizetype pendingOutBytes() const;

private slots:
    void onSocketReadyRead();
    void flushOutBuffer();
    void onSocketDisconnectedFromHost();

private:
    /// Writes the waiting frames in order up to the first one that must be encoded elsewhere,
    /// whose encoding it starts.
    void writeWaitingFrames();
    /// False when no thread could wake this worker once the frame is encoded.
    bool startEncodingElsewhere(const QSharedPointer<const OutgoingFrame>& frame);
    void writeFrame(const OutgoingFrame& frame);
    void closeIfFlushed();
    /// Cuts frames again after a login frame, on a later turn (send() may be inside a delivery).
    void resumeAfterLogin();
    /// Cuts and hands on the buffered frames until none is complete or the reading pauses.
    void processBufferedFrames();
    void pauseReading();
    /// While the reading is paused: the ping time-out runs unless only this server's own
    /// backlog holds the reading, and the stall time-out runs while the backlog does.
    void updatePauseTimers();
    /// The socket wrote: the peer reads; may read again when nothing holds the reading any more.
    void onBytesWritten();
    /// Tells the connection's backlog what is held for the peer and how many more frames the
    /// worker took, and the inbox, when messages wait for the output, that they may go.
    void publishOutput(int framesTaken = 0);
    bool isPausedForBacklog() const;
    qsizetype outBufferLimit() const;
    qsizetype outBufferPauseSize() const;
    /// Hands the message on; false when its reading must pause for what waits on the main
    /// thread.
    bool onNetworkMessageCreated(
        QSharedPointer<client_server_protocol::NetworkMessage> message, qint64 frameBytes);
    /// Aborts the connection and lets go of everything held for it.
    void dropPeer();
    /// Charges the budget before login with what this connection now holds; false, charging
    /// nothing more, when that would take the budget past its bound.
    bool holdBeforeLogin(qint64 heldBytes);

    QTcpSocket* m_socket;
    TcpSocketWorkerStats m_stats;
    bool m_isCompressionAllowed = false;
    TcpFrameReader m_inBuffer;
    QByteArray m_outBuffer;
    qsizetype m_outBufferOffset = 0;
    // Frames taken but not written yet: the head's encoding runs on another thread, and the
    // ones behind it wait so that the peer gets them in order.
    QList<QSharedPointer<const OutgoingFrame>> m_waitingFrames;
    bool m_isEncodingElsewhere = false;
    bool m_isReleaseRequested = false;
    GreenTimer* m_pingTimeoutTimer = nullptr;
    GreenTimer* m_stallTimer = nullptr;
    qint64 m_lastReadyReadUtcMillis = 0;
    bool m_isCloseAfterFlushRequested = false;
    bool m_isUserSessionBound = false;
    // A login frame was cut on a connection without a session and its answer has not been sent:
    // what follows it waits, uncut, for the limits that answer brings.
    bool m_isAwaitingLoginAnswer = false;
    // This connection's share of s_preLoginHeldBytes.
    qint64 m_preLoginHeldBytes = 0;
    ConnectionInbox* m_inbox = nullptr;
    QPointer<TcpConnection> m_connection;
    std::shared_ptr<ReceiveBacklog> m_backlog;
    std::shared_ptr<EncodingHandoff> m_encodingHandoff;
    qsizetype m_maxOutBufferSize;
    qsizetype m_maxOutBufferSizeBeforeLogin;
    bool m_isReadingPaused = false;
    bool m_isPausedForOutput = false;
    int m_droppedFramesInARow = 0;

    static std::atomic<qint64> s_pingTimeoutMillis;
    static std::atomic<qint64> s_stalledPauseMillis;
    static std::atomic<qint64> s_preLoginReceiveBudget;
    static std::atomic<qint64> s_preLoginHeldBytes;
    static std::atomic<qsizetype> s_maxOutBufferSize;
    static std::atomic<qsizetype> s_maxOutBufferSizeBeforeLogin;
};

} // namespace tcp_connection_impl
