#include "server/tcp_connection/src/impl/ConnectionInbox.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QList>
#include <QMetaObject>
#include <QScopeGuard>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tcp_connection_impl {

ConnectionInbox* ConnectionInbox::ofThisThread()
{
    // Never destroyed: workers may still post to it while the process ends.
    static thread_local ConnectionInbox* inbox = new ConnectionInbox;
    return inbox;
}

bool ConnectionInbox::post(const QPointer<TcpConnection>& connection,
    const std::shared_ptr<Backlog>& backlog,
    QSharedPointer<client_server_protocol::NetworkMessage> message, qint64 bytes)
{
    bool mayReadOn = true;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        const qint64 answerBytes = message ? message->answerDataSize() : 0;
        m_entries.push_back(Entry { connection, std::move(message), backlog, bytes, answerBytes });
        if (backlog) {
            backlog->messages += 1;
            backlog->bytes += bytes + answerBytes;
            m_waitingMessages += 1;
            m_waitingBytes += bytes;
            const bool isOwnFull = backlog->messages >= m_bounds.messagesPerConnection
                || backlog->bytes >= m_bounds.bytesPerConnection;
            const bool isTotalFull = m_waitingMessages >= m_bounds.messagesInTotal
                || m_waitingBytes >= m_bounds.bytesInTotal;
            if (isOwnFull || isTotalFull) {
                m_isTotalFull = m_isTotalFull || isTotalFull;
                backlog->isPaused.store(true);
                m_paused.insert_or_assign(backlog.get(), Paused { backlog, connection });
                mayReadOn = false;
            }
        }
        if (m_isTakeScheduled) {
            return mayReadOn;
        }
        m_isTakeScheduled = true;
    }
    QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
    return mayReadOn;
}

void ConnectionInbox::postDisconnection(const QPointer<TcpConnection>& connection)
{
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        m_entries.push_back(Entry { connection, nullptr, nullptr, 0 });
        if (m_isTakeScheduled) {
            return;
        }
        m_isTakeScheduled = true;
    }
    QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
}

std::shared_ptr<ConnectionInbox::Backlog> ConnectionInbox::holdCurrent(
    const TcpConnection* connection, qint64* bytes)
{
    *bytes = 0;
    if (!m_current || m_current->isHeld || !m_current->backlog
        || m_current->connection.data() != connection) {
        return nullptr;
    }
    m_current->isHeld = true;
    *bytes = m_current->bytes + m_current->answerBytes;
    // Held, it counts for its own connection only: requests that wait for password work on
    // some connections must not stop the reading of all the others.
    std::vector<Paused> resumed;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        m_waitingMessages -= 1;
        m_waitingBytes -= m_current->bytes;
        resumeAfterTotalDrained(&resumed);
    }
    resume(resumed);
    return m_current->backlog;
}

void ConnectionInbox::release(const std::shared_ptr<Backlog>& backlog, qint64 bytes)
{
    if (!backlog) {
        return;
    }
    std::vector<Paused> resumed;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        giveBack(*backlog, bytes, 0, false, &resumed);
    }
    resume(resumed);
}

void ConnectionInbox::forget(const std::shared_ptr<Backlog>& backlog)
{
    if (!backlog) {
        return;
    }
    const ThreadSanitizer::LockGuard lock(m_mutex);
    m_paused.erase(backlog.get());
}

bool ConnectionInbox::mayResume(const Backlog& backlog) const
{
    return backlog.messages <= m_bounds.messagesPerConnection / 2
        && backlog.bytes <= m_bounds.bytesPerConnection / 2
        && m_waitingMessages <= m_bounds.messagesInTotal / 2
        && m_waitingBytes <= m_bounds.bytesInTotal / 2;
}

void ConnectionInbox::giveBack(Backlog& backlog, qint64 bytes, qint64 answerBytes, bool isInTotal,
    std::vector<Paused>* resumed)
{
    backlog.messages -= 1;
    backlog.bytes -= bytes + answerBytes;
    if (isInTotal) {
        m_waitingMessages -= 1;
        m_waitingBytes -= bytes;
    }
    if (backlog.isPaused.load(std::memory_order_relaxed) && mayResume(backlog)) {
        const auto paused = m_paused.find(&backlog);
        backlog.isPaused.store(false);
        if (paused != m_paused.end()) {
            resumed->push_back(std::move(paused->second));
            m_paused.erase(paused);
        }
    }
    resumeAfterTotalDrained(resumed);
}

void ConnectionInbox::resumeAfterTotalDrained(std::vector<Paused>* resumed)
{
    if (m_isTotalFull && m_waitingMessages <= m_bounds.messagesInTotal / 2
        && m_waitingBytes <= m_bounds.bytesInTotal / 2) {
        // Once per filling of the total: the connections it stopped read again, those that
        // also wait for their own backlog stay until it drains.
        m_isTotalFull = false;
        for (auto it = m_paused.begin(); it != m_paused.end();) {
            if (mayResume(*it->second.backlog)) {
                it->second.backlog->isPaused.store(false);
                resumed->push_back(std::move(it->second));
                it = m_paused.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void ConnectionInbox::resume(const std::vector<Paused>& resumed)
{
    for (const Paused& paused : resumed) {
        if (TcpConnection* const connection = paused.connection.data()) {
            connection->resumeReading();
        }
    }
}

qsizetype ConnectionInbox::pendingCount()
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return qsizetype(m_entries.size());
}

int ConnectionInbox::waitingMessageCount()
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return m_waitingMessages;
}

void ConnectionInbox::setBounds(const Bounds& bounds)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    m_bounds = bounds;
}

ConnectionInbox::Bounds ConnectionInbox::bounds()
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return m_bounds;
}

void ConnectionInbox::takeEntries()
{
    QList<Entry> taken;
    bool isMoreLeft = false;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        const qsizetype count = std::min(qsizetype(m_entries.size()), MaxEntriesPerPass);
        taken.reserve(count);
        const auto end = m_entries.begin() + count;
        for (auto it = m_entries.begin(); it != end; ++it) {
            taken.append(std::move(*it));
        }
        m_entries.erase(m_entries.begin(), end);
        isMoreLeft = !m_entries.empty();
        m_isTakeScheduled = isMoreLeft;
    }
    // Posted from within the event loop's handling of posted events, the next take waits for
    // the loop's next turn: the timers of this one, the commit among them, run first.
    if (isMoreLeft) {
        QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
    }
    // A storage failure raised by a handler leaves through here for the application's event
    // dispatch: what was taken and not yet handed on goes back to the front of the queue, for
    // the next pass, so that the other clients' messages and disconnections are not lost with
    // the one that failed.
    qsizetype next = 0;
    const auto finishPass = qScopeGuard([&] {
        // What the pass handled is given back at once for all of it: one lock, and the workers
        // told to read again only once the whole pass is done.
        std::vector<Paused> resumed;
        {
            const ThreadSanitizer::LockGuard lock(m_mutex);
            for (qsizetype i = 0; i < next; ++i) {
                const Entry& entry = taken.at(i);
                if (entry.backlog && !entry.isHeld) {
                    giveBack(*entry.backlog, entry.bytes, entry.answerBytes, true, &resumed);
                }
            }
        }
        if (next < taken.size()) {
            putBack(taken, next);
        }
        resume(resumed);
    });
    while (next < taken.size()) {
        Entry& entry = taken[next++];
        TcpConnection* const connection = entry.connection.data();
        if (!connection) {
            continue;
        }
        if (entry.message) {
            Entry* const outer = m_current;
            m_current = &entry;
            // Left as it was should the handler raise.
            const auto restore = qScopeGuard([&] { m_current = outer; });
            connection->onNetworkMessageCreated(std::move(entry.message));
        } else {
            connection->onDisconnectedFromHost();
        }
    }
}

void ConnectionInbox::putBack(QList<Entry>& taken, qsizetype from)
{
    bool isTakeToSchedule = false;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        m_entries.insert(m_entries.begin(), std::make_move_iterator(taken.begin() + from),
            std::make_move_iterator(taken.end()));
        isTakeToSchedule = !std::exchange(m_isTakeScheduled, true);
    }
    if (isTakeToSchedule) {
        QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
    }
}

} // namespace tcp_connection_impl
