#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <deque>
#include <mutex>

class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

/// What the workers hand to the connections of one thread: the messages their clients sent and
/// the disconnections of their sockets, in the order they happened, with one wake-up of the
/// thread for all that arrives while it is busy. The thread takes at most MaxEntriesPerPass of
/// them per turn of its event loop and the rest on the turns after: every answer and event of a
/// pass waits for the pass's commit, so a pass must not grow without bound however far the
/// workers have read ahead (after a stall of the thread, say).
class ConnectionInbox : public QObject
{
    Q_OBJECT

public:
    /// Far above what a pass gathers at any sustainable rate, so that the passes, and with them
    /// the commits that share their fixed cost, still grow with the load; a backlog is worked
    /// off in passes of a bounded length, each committed and answered before the next.
    static constexpr qsizetype MaxEntriesPerPass = 1024;

    /// The inbox of the calling thread, the one its connections live on; made on first use and
    /// kept for the process's life.
    static ConnectionInbox* ofThisThread();

    /// Any thread: queues a message of the connection's client or, without a message, the
    /// disconnection of its socket. A connection gone by the time it is taken gets nothing.
    void post(const QPointer<TcpConnection>& connection,
        QSharedPointer<client_server_protocol::NetworkMessage> message);

    /// Any thread: how many entries wait to be taken.
    qsizetype pendingCount();

private:
    ConnectionInbox() = default;

    Q_INVOKABLE void takeEntries();

    struct Entry
    {
        QPointer<TcpConnection> connection;
        QSharedPointer<client_server_protocol::NetworkMessage> message;
    };
    void putBack(QList<Entry>& taken, qsizetype from);

    std::mutex m_mutex;
    // Both guarded by m_mutex. A take is scheduled from the first entry until the inbox is empty.
    std::deque<Entry> m_entries;
    bool m_isTakeScheduled = false;
};

} // namespace tcp_connection_impl
