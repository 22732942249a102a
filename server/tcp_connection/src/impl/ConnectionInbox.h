#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

/// One connection's share of what waits for the main thread, shared by its worker and its
/// connection. Guarded by its inbox's mutex, apart from isPaused, which its worker also reads
/// without it.
struct ReceiveBacklog
{
    int messages = 0;
    qint64 bytes = 0;
    /// Set by a post that reached a bound, cleared when the connection may read again.
    std::atomic<bool> isPaused { false };
};

/// What the workers hand to the connections of one thread: the messages their clients sent and
/// the disconnections of their sockets, in the order they happened, with one wake-up of the
/// thread for all that arrives while it is busy. The thread takes at most MaxEntriesPerPass of
/// them per turn of its event loop and the rest on the turns after: every answer and event of a
/// pass waits for the pass's commit, so a pass must not grow without bound however far the
/// workers have read ahead (after a stall of the thread, say).
///
/// It also keeps what waits for the thread bounded, per connection and in total: a message
/// counts from its post until the pass that takes it has handled it, or, when it is held
/// beyond that pass (see TcpConnection::holdReceivedMessage), until its hold ends; a held one
/// counts for its own connection only. A post that reaches a bound tells the worker to stop
/// reading its socket, so that TCP pushes back on the peer; once the backlog has drained to
/// half of its bounds, the worker is told to read again. Nothing is refused or dropped on the
/// way.
class ConnectionInbox : public QObject
{
    Q_OBJECT

public:
    /// Far above what a pass gathers at any sustainable rate, so that the passes, and with them
    /// the commits that share their fixed cost, still grow with the load; a backlog is worked
    /// off in passes of a bounded length, each committed and answered before the next.
    static constexpr qsizetype MaxEntriesPerPass = 1024;

    struct Bounds
    {
        /// Messages of one connection waiting. A client pipelines a few requests, an importer
        /// or an administrator's tool some dozens; more than this cannot be served sooner
        /// by being read sooner, since one connection's requests are handled in order.
        int messagesPerConnection = 64;
        /// Frame bytes of one connection waiting, with what their answers may carry: two of
        /// the largest frames, so that a large request never waits for the one before it to be
        /// handled before it is read, while the answers that a read ahead can raise stay
        /// within what the connection may hold for its peer (TcpSocketWorker::MaxOutBufferSize).
        qint64 bytesPerConnection = 0x1000000;
        /// Messages of all connections waiting: four passes, a few seconds of work at the
        /// server's sustained rate; beyond that, reading sooner only adds to the memory.
        int messagesInTotal = 4 * int(MaxEntriesPerPass);
        /// Frame bytes of all connections waiting.
        qint64 bytesInTotal = 0x10000000;
    };

    using Backlog = ReceiveBacklog;

    /// The inbox of the calling thread, the one its connections live on; made on first use and
    /// kept for the process's life.
    static ConnectionInbox* ofThisThread();

    /// Any thread: queues a message of the connection's client, weighing its frame's bytes and,
    /// for its own connection, what its answer may carry.
    /// False when the connection, or all of them together, reached a bound: its worker stops
    /// reading until resumeReading() reaches it (Backlog::isPaused tells until then). A
    /// connection gone by the time it is taken gets nothing.
    bool post(const QPointer<TcpConnection>& connection, const std::shared_ptr<Backlog>& backlog,
        QSharedPointer<client_server_protocol::NetworkMessage> message, qint64 bytes);
    /// Any thread: queues the disconnection of the connection's socket, behind its messages.
    void postDisconnection(const QPointer<TcpConnection>& connection);

    /// Main thread, while a pass hands the connection its message: the message stays counted
    /// after the pass, until release() with the backlog returned and the weight set in `bytes`.
    /// Null outside such a call.
    std::shared_ptr<Backlog> holdCurrent(const TcpConnection* connection, qint64* bytes);
    /// Main thread: ends a hold of holdCurrent(); may let the connection read again.
    void release(const std::shared_ptr<Backlog>& backlog, qint64 bytes);
    /// Main thread: the connection goes; it is no longer waited on to read again.
    void forget(const std::shared_ptr<Backlog>& backlog);

    /// Any thread: how many entries wait to be taken.
    qsizetype pendingCount();
    /// Any thread: messages waiting to be handled, all connections (not those held).
    int waitingMessageCount();
    /// Bounds for the posts from now on; tests make them small.
    void setBounds(const Bounds& bounds);
    Bounds bounds();

private:
    ConnectionInbox() = default;

    Q_INVOKABLE void takeEntries();

    struct Entry
    {
        QPointer<TcpConnection> connection;
        QSharedPointer<client_server_protocol::NetworkMessage> message;
        std::shared_ptr<Backlog> backlog;
        qint64 bytes = 0;
        // What its answer may carry (NetworkMessage::answerDataSize()): weighs on its own
        // connection only, so that the connection reads no further ahead than the answers it
        // can hold, without stopping the others' reading for it.
        qint64 answerBytes = 0;
        // Held beyond its pass: its hold gives its weight back, not the pass.
        bool isHeld = false;
    };
    struct Paused
    {
        std::shared_ptr<Backlog> backlog;
        QPointer<TcpConnection> connection;
    };
    void putBack(QList<Entry>& taken, qsizetype from);

    /// Under the lock: whether the backlog may read again, by its own and the total's count.
    bool mayResume(const Backlog& backlog) const;
    /// Under the lock: gives back what one of the backlog's messages weighed, its frame's bytes
    /// (in the total too, if isInTotal) and its answer's (in the backlog only); the connections
    /// that may now read again go to `resumed`.
    void giveBack(Backlog& backlog, qint64 bytes, qint64 answerBytes, bool isInTotal,
        std::vector<Paused>* resumed);
    /// Under the lock: once the total has drained, the connections it stopped read again.
    void resumeAfterTotalDrained(std::vector<Paused>* resumed);
    static void resume(const std::vector<Paused>& resumed);

    std::mutex m_mutex;
    // All guarded by m_mutex. A take is scheduled from the first entry until the inbox is empty.
    std::deque<Entry> m_entries;
    bool m_isTakeScheduled = false;
    Bounds m_bounds;
    int m_waitingMessages = 0;
    qint64 m_waitingBytes = 0;
    // Every connection told to stop reading and not yet told to read again.
    std::unordered_map<const Backlog*, Paused> m_paused;
    // Set while a post found the total full; the paused connections are looked at again once
    // the total has drained.
    bool m_isTotalFull = false;
    // Main thread only: the entry a pass is handing over, while it does.
    Entry* m_current = nullptr;
};

} // namespace tcp_connection_impl
