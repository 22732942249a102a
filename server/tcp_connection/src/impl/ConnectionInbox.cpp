#include "server/tcp_connection/src/impl/ConnectionInbox.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QList>
#include <QMetaObject>

#include <algorithm>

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
    return qsizetype(m_entries.size());
}

void ConnectionInbox::takeEntries()
{
    QList<Entry> taken;
    bool isMoreLeft = false;
    {
        const std::lock_guard lock(m_mutex);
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
    for (Entry& entry : taken) {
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

} // namespace tcp_connection_impl
