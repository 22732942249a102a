#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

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

/// One connection's share of what waits for the main thread, shared by its worker, its
/// connection and the routes of its frames. The counts and the wait are guarded by its inbox's
/// mutex; the atomics are read and written without it; the fields marked so belong to the main
/// thread.
struct ReceiveBacklog
{
    /// What keeps a paused connection from reading: its own bound, or only the total's.
    enum class Wait {
        None,
        Own,
        Total,
    };

    /// Frames on their way to the worker, which has not told yet what they weigh, at which the
    /// connection's next message waits for them to reach it: three of the largest frames on top
    /// of the pause threshold stay under the bound past which the connection closes
    /// (TcpSocketWorker::MaxOutBufferSize, five of them), and the worker takes a frame within
    /// microseconds, so a pipelining client waits for no more than a hand-over between threads.
    static constexpr qint64 MaxFramesInFlight = 3;

    /// Whether the answers already made for the connection keep its next message from the
    /// handlers: what waits for its peer passes the pause threshold, or too many frames have
    /// not reached its worker yet. Any thread.
    bool isOutputFull() const
    {
        return unsentBytes.load() > outputPauseBytes
            || framesSent.load() - framesTaken.load() >= MaxFramesInFlight;
    }

    int messages = 0;
    qint64 bytes = 0;
    /// Of the messages: those held beyond their pass, and those that wait for the answers
    /// before them to go out.
    int held = 0;
    int waitingForOutput = 0;
    Wait wait = Wait::None;
    /// Set by a post that reached a bound, cleared when the connection may read again.
    std::atomic<bool> isPaused { false };
    /// Steady-clock milliseconds of the latest step forward: a message given back, a frame
    /// taken by the worker, bytes written to the peer, or the pause itself.
    std::atomic<qint64> lastProgressMillis { 0 };

    /// Set by the worker before it moves, then constant: TcpSocketWorker::OutBufferPauseSize,
    /// or its share of a bound a test set.
    qint64 outputPauseBytes = 0;
    /// Written by the worker after every change: the bytes held for the peer.
    std::atomic<qint64> unsentBytes { 0 };
    /// Frames the main thread handed to the worker's thread, and those the worker took.
    std::atomic<qint64> framesSent { 0 };
    std::atomic<qint64> framesTaken { 0 };
    /// Set by the main thread while messages wait for the output; the worker that finds the
    /// output no longer full clears it and tells the inbox.
    std::atomic<bool> isAwaitingOutput { false };

    /// Main thread: messages wait for the output, so that the later ones queue behind them.
    bool hasWaitingForOutput = false;
    /// Main thread: the socket went; its waiting messages are handed on without waiting.
    bool isDisconnected = false;
};

/// The steady clock in milliseconds, what the backlogs' progress is stamped with.
qint64 steadyMillis();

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
/// half of its bounds, the worker is told to read again: a connection stopped by its own bound
/// as soon as its own backlog is at that mark (unless the total is still full), one stopped by
/// the total as soon as the total is. Nothing is refused or dropped on the way.
///
/// And it keeps what waits for a peer bounded where answers are made: a connection's next
/// message is handed to the handlers only while the answers already made for it are not full
/// (ReceiveBacklog::isOutputFull); otherwise it waits here, counted for its own connection only,
/// and so does every later one of that connection, until the worker tells that the output has
/// drained, or the socket goes.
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
    void postDisconnection(
        const QPointer<TcpConnection>& connection, const std::shared_ptr<Backlog>& backlog);
    /// Any thread (the worker's): the output that kept the connection's messages waiting has
    /// drained; they are handed on in the next pass, behind what is queued now.
    void postOutputDrained(
        const QPointer<TcpConnection>& connection, const std::shared_ptr<Backlog>& backlog);

    /// Main thread, while a pass hands the connection its message: the message stays counted
    /// after the pass, until release() with the backlog returned and the weight set in `bytes`.
    /// Null outside such a call.
    std::shared_ptr<Backlog> holdCurrent(const TcpConnection* connection, qint64* bytes);
    /// Main thread: ends a hold of holdCurrent(); may let the connection read again.
    void release(const std::shared_ptr<Backlog>& backlog, qint64 bytes);
    /// Main thread: the connection goes; it is no longer waited on to read again.
    void forget(const std::shared_ptr<Backlog>& backlog);

    struct Stall
    {
        qint64 millis = 0;
        /// What the connection waits for, for the line that tells of its close.
        QString waitedFor;
    };
    /// Any thread: how long the paused backlog has been without progress (of the total too,
    /// when only the total keeps it), and what it waits for.
    Stall stallOf(const Backlog& backlog, qint64 nowMillis);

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

    enum class Kind {
        Message,
        Disconnection,
        OutputDrained,
    };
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
        Kind kind = Kind::Message;
        // Held beyond its pass: its hold gives its weight back, not the pass.
        bool isHeld = false;
        // Counted in the total: no longer once it is held or waits for the output.
        bool isInTotal = true;
    };
    struct Paused
    {
        std::shared_ptr<Backlog> backlog;
        QPointer<TcpConnection> connection;
    };
    void putBack(QList<Entry>& taken, qsizetype from);

    /// Under the lock: stops the backlog's reading for the wait given.
    void pause(const std::shared_ptr<Backlog>& backlog, const QPointer<TcpConnection>& connection,
        Backlog::Wait wait);
    bool isOwnAtResumeMark(const Backlog& backlog) const;
    bool isTotalAtResumeMark() const;
    /// Under the lock: gives back what one of the backlog's messages weighed, its frame's bytes
    /// (in the total too, if isInTotal) and its answer's (in the backlog only); the connections
    /// that may now read again go to `resumed`.
    void giveBack(Backlog& backlog, qint64 bytes, qint64 answerBytes, bool isInTotal,
        qint64 nowMillis, std::vector<Paused>* resumed);
    /// Under the lock: the total went down; once it is at its mark, every connection it alone
    /// kept reads again.
    void resumeAfterTotalDrained(std::vector<Paused>* resumed);
    void resumeOne(Backlog& backlog, std::vector<Paused>* resumed);
    static void resume(const std::vector<Paused>& resumed);
    void enqueue(Entry&& entry);

    /// Main thread: whether the message must wait for the output of its connection.
    bool mustWaitForOutput(Backlog& backlog);
    /// Main thread: the entry waits for the output; it leaves the total.
    void waitForOutput(Entry&& entry);
    /// Main thread: puts the backlog's waiting messages into the pass at `at`; false for none.
    bool takeWaitingForOutput(Backlog& backlog, QList<Entry>* taken, qsizetype at);

    std::mutex m_mutex;
    // All guarded by m_mutex. A take is scheduled from the first entry until the inbox is empty.
    std::deque<Entry> m_entries;
    bool m_isTakeScheduled = false;
    Bounds m_bounds;
    int m_waitingMessages = 0;
    qint64 m_waitingBytes = 0;
    // Every connection told to stop reading and not yet told to read again.
    std::unordered_map<const Backlog*, Paused> m_paused;
    // Those of them that only the total keeps (some may have read again since, or gone): each
    // added once per pause, all looked at once when the total has drained.
    std::vector<Paused> m_pausedByTotal;
    // Set while a post found the total full, until it has drained to its mark.
    bool m_isTotalFull = false;
    // When the total last went down.
    qint64 m_totalProgressMillis = 0;
    // Main thread only: the entry a pass is handing over, while it does.
    Entry* m_current = nullptr;
    // Main thread only: per connection, the messages that wait for its output, in order.
    std::unordered_map<const Backlog*, std::deque<Entry>> m_waitingForOutput;
};

} // namespace tcp_connection_impl
