#include "server/tcp_connection/src/impl/ConnectionInbox.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QList>
#include <QMetaObject>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace tcp_connection_impl {

qint64 steadyMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    bool isTakeToSchedule = false;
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
            m_isTotalFull = m_isTotalFull || isTotalFull;
            if (isOwnFull || isTotalFull) {
                pause(backlog, connection, isOwnFull ? Backlog::Wait::Own : Backlog::Wait::Total);
                mayReadOn = false;
            }
        }
        isTakeToSchedule = !std::exchange(m_isTakeScheduled, true);
    }
    if (isTakeToSchedule) {
        QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
    }
    return mayReadOn;
}

void ConnectionInbox::enqueue(Entry&& entry)
{
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        m_entries.push_back(std::move(entry));
        if (std::exchange(m_isTakeScheduled, true)) {
            return;
        }
    }
    QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
}

void ConnectionInbox::postDisconnection(
    const QPointer<TcpConnection>& connection, const std::shared_ptr<Backlog>& backlog)
{
    enqueue(Entry { connection, nullptr, backlog, 0, 0, Kind::Disconnection });
}

void ConnectionInbox::postOutputDrained(
    const QPointer<TcpConnection>& connection, const std::shared_ptr<Backlog>& backlog)
{
    enqueue(Entry { connection, nullptr, backlog, 0, 0, Kind::OutputDrained });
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
        m_current->backlog->held += 1;
        if (std::exchange(m_current->isInTotal, false)) {
            m_waitingMessages -= 1;
            m_waitingBytes -= m_current->bytes;
            m_totalProgressMillis = steadyMillis();
            resumeAfterTotalDrained(&resumed);
        }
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
        backlog->held -= 1;
        giveBack(*backlog, bytes, 0, false, steadyMillis(), &resumed);
    }
    resume(resumed);
}

void ConnectionInbox::forget(const std::shared_ptr<Backlog>& backlog)
{
    if (!backlog) {
        return;
    }
    // What waited for the connection's output goes with it, as an entry of a connection gone
    // does.
    m_waitingForOutput.erase(backlog.get());
    backlog->hasWaitingForOutput = false;
    const ThreadSanitizer::LockGuard lock(m_mutex);
    m_paused.erase(backlog.get());
    backlog->wait = Backlog::Wait::None;
}

void ConnectionInbox::pause(const std::shared_ptr<Backlog>& backlog,
    const QPointer<TcpConnection>& connection, Backlog::Wait wait)
{
    backlog->isPaused.store(true);
    backlog->wait = wait;
    backlog->lastProgressMillis.store(steadyMillis());
    m_paused.insert_or_assign(backlog.get(), Paused { backlog, connection });
    if (wait == Backlog::Wait::Total) {
        m_pausedByTotal.push_back(Paused { backlog, connection });
    }
}

bool ConnectionInbox::isOwnAtResumeMark(const Backlog& backlog) const
{
    return backlog.messages <= m_bounds.messagesPerConnection / 2
        && backlog.bytes <= m_bounds.bytesPerConnection / 2;
}

bool ConnectionInbox::isTotalAtResumeMark() const
{
    return m_waitingMessages <= m_bounds.messagesInTotal / 2
        && m_waitingBytes <= m_bounds.bytesInTotal / 2;
}

void ConnectionInbox::giveBack(Backlog& backlog, qint64 bytes, qint64 answerBytes, bool isInTotal,
    qint64 nowMillis, std::vector<Paused>* resumed)
{
    backlog.messages -= 1;
    backlog.bytes -= bytes + answerBytes;
    backlog.lastProgressMillis.store(nowMillis, std::memory_order_relaxed);
    if (isInTotal) {
        m_waitingMessages -= 1;
        m_waitingBytes -= bytes;
        m_totalProgressMillis = nowMillis;
    }
    if (backlog.wait == Backlog::Wait::Own && isOwnAtResumeMark(backlog)) {
        // Its own bound no longer holds it; the total still does while it is full.
        if (m_isTotalFull) {
            backlog.wait = Backlog::Wait::Total;
            const auto paused = m_paused.find(&backlog);
            if (paused != m_paused.end()) {
                m_pausedByTotal.push_back(paused->second);
            }
        } else {
            resumeOne(backlog, resumed);
        }
    }
    resumeAfterTotalDrained(resumed);
}

void ConnectionInbox::resumeOne(Backlog& backlog, std::vector<Paused>* resumed)
{
    backlog.isPaused.store(false);
    backlog.wait = Backlog::Wait::None;
    const auto paused = m_paused.find(&backlog);
    if (paused != m_paused.end()) {
        resumed->push_back(std::move(paused->second));
        m_paused.erase(paused);
    }
}

void ConnectionInbox::resumeAfterTotalDrained(std::vector<Paused>* resumed)
{
    if (!m_isTotalFull || !isTotalAtResumeMark()) {
        return;
    }
    // Once per filling of the total, and only the connections it stopped: those that also
    // wait for their own backlog stay until it drains.
    m_isTotalFull = false;
    std::vector<Paused> pausedByTotal;
    pausedByTotal.swap(m_pausedByTotal);
    for (Paused& paused : pausedByTotal) {
        if (paused.backlog->wait == Backlog::Wait::Total) {
            resumeOne(*paused.backlog, resumed);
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

ConnectionInbox::Stall ConnectionInbox::stallOf(const Backlog& backlog, qint64 nowMillis)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    Stall stall;
    qint64 progress = backlog.lastProgressMillis.load(std::memory_order_relaxed);
    if (backlog.wait == Backlog::Wait::Total) {
        progress = std::max(progress, m_totalProgressMillis);
        stall.waitedFor = QStringLiteral("the messages of all connections to be handled (%1 "
                                         "messages, %2 bytes wait)")
                              .arg(m_waitingMessages)
                              .arg(m_waitingBytes);
    } else {
        stall.waitedFor = QStringLiteral("its own messages to be handled (%1 messages, %2 bytes; "
                                         "%3 of them held by their handlers, %4 waiting for its "
                                         "answers to go out)")
                              .arg(backlog.messages)
                              .arg(backlog.bytes)
                              .arg(backlog.held)
                              .arg(backlog.waitingForOutput);
    }
    stall.millis = std::max<qint64>(0, nowMillis - progress);
    return stall;
}

bool ConnectionInbox::mustWaitForOutput(Backlog& backlog)
{
    if (backlog.isDisconnected) {
        // Nothing it is sent reaches the peer any more: nothing to wait for.
        return false;
    }
    if (backlog.hasWaitingForOutput) {
        return true;
    }
    if (!backlog.isOutputFull()) {
        return false;
    }
    // Told before looking again: a worker that drained the output in between sees the flag,
    // or this look sees what it drained.
    backlog.isAwaitingOutput.store(true);
    if (backlog.isOutputFull()) {
        return true;
    }
    backlog.isAwaitingOutput.store(false);
    return false;
}

void ConnectionInbox::waitForOutput(Entry&& entry)
{
    Backlog& backlog = *entry.backlog;
    std::vector<Paused> resumed;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        backlog.waitingForOutput += 1;
        // As a held one, it counts for its own connection only: a peer that reads slowly must
        // not stop the reading of all the others.
        if (std::exchange(entry.isInTotal, false)) {
            m_waitingMessages -= 1;
            m_waitingBytes -= entry.bytes;
            m_totalProgressMillis = steadyMillis();
            resumeAfterTotalDrained(&resumed);
        }
    }
    backlog.hasWaitingForOutput = true;
    m_waitingForOutput[&backlog].push_back(std::move(entry));
    resume(resumed);
}

bool ConnectionInbox::takeWaitingForOutput(Backlog& backlog, QList<Entry>* taken, qsizetype at)
{
    const auto waiting = m_waitingForOutput.find(&backlog);
    backlog.hasWaitingForOutput = false;
    if (waiting == m_waitingForOutput.end()) {
        return false;
    }
    std::deque<Entry> entries = std::move(waiting->second);
    m_waitingForOutput.erase(waiting);
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        backlog.waitingForOutput -= int(entries.size());
    }
    // At most a connection's bound of them: the pass grows by no more than that.
    taken->insert(at, qsizetype(entries.size()), Entry());
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        (*taken)[at + i] = std::move(entries[size_t(i)]);
    }
    return true;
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
            const qint64 now = steadyMillis();
            for (qsizetype i = 0; i < next; ++i) {
                const Entry& entry = taken.at(i);
                // One that waits for the output has left its place in the pass.
                if (entry.kind == Kind::Message && entry.backlog && !entry.isHeld) {
                    giveBack(*entry.backlog, entry.bytes, entry.answerBytes, entry.isInTotal, now,
                        &resumed);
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
        switch (entry.kind) {
        case Kind::Message: {
            if (entry.backlog && mustWaitForOutput(*entry.backlog)) {
                waitForOutput(std::move(entry));
                break;
            }
            Entry* const outer = m_current;
            m_current = &entry;
            // Left as it was should the handler raise.
            const auto restore = qScopeGuard([&] { m_current = outer; });
            connection->onNetworkMessageCreated(std::move(entry.message));
            break;
        }
        case Kind::Disconnection:
            // Its messages that waited for the output come first, at once.
            if (entry.backlog) {
                entry.backlog->isDisconnected = true;
                if (takeWaitingForOutput(*entry.backlog, &taken, next - 1)) {
                    --next;
                    break;
                }
            }
            connection->onDisconnectedFromHost();
            break;
        case Kind::OutputDrained:
            if (entry.backlog) {
                takeWaitingForOutput(*entry.backlog, &taken, next);
            }
            break;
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
