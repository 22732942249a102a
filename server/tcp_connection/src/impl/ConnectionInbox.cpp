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

void ConnectionInbox::post(const QPointer<TcpConnection>& connection,
    QSharedPointer<client_server_protocol::NetworkMessage> message)
{
    {
        const std::lock_guard lock(m_mutex);
        const ThreadSanitizer::MutexScope marked(&m_mutex);
        m_entries.push_back(Entry { connection, std::move(message) });
        if (m_isTakeScheduled) {
            return;
        }
        m_isTakeScheduled = true;
    }
    QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
}

qsizetype ConnectionInbox::pendingCount()
{
    const std::lock_guard lock(m_mutex);
    const ThreadSanitizer::MutexScope marked(&m_mutex);
    return qsizetype(m_entries.size());
}

void ConnectionInbox::takeEntries()
{
    QList<Entry> taken;
    bool isMoreLeft = false;
    {
        const std::lock_guard lock(m_mutex);
        const ThreadSanitizer::MutexScope marked(&m_mutex);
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
    const auto putBackUntaken = qScopeGuard([&] {
        if (next < taken.size()) {
            putBack(taken, next);
        }
    });
    while (next < taken.size()) {
        Entry& entry = taken[next++];
        TcpConnection* const connection = entry.connection.data();
        if (!connection) {
            continue;
        }
        if (entry.message) {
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
        const std::lock_guard lock(m_mutex);
        const ThreadSanitizer::MutexScope marked(&m_mutex);
        m_entries.insert(m_entries.begin(), std::make_move_iterator(taken.begin() + from),
            std::make_move_iterator(taken.end()));
        isTakeToSchedule = !std::exchange(m_isTakeScheduled, true);
    }
    if (isTakeToSchedule) {
        QMetaObject::invokeMethod(this, "takeEntries", Qt::QueuedConnection);
    }
}

} // namespace tcp_connection_impl
