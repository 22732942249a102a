/*
 * Counts connections per peer network in one table under a mutex. networkOf() makes the key,
 * tryTake() or take() adds one, and give() with the same key takes it back; a missing entry means
 * zero.
 */
#include "qtaux_network/src/impl/UnclassifiedShares.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#include <QHostAddress>

namespace qtaux_network_impl {

QByteArray UnclassifiedShares::networkOf(const QHostAddress& address)
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        const char bytes[] = { char(ipV4 >> 24), char(ipV4 >> 16), char(ipV4 >> 8), char(ipV4) };
        return QByteArray(bytes, 4);
    }
    const Q_IPV6ADDR ipV6 = address.toIPv6Address();
    // The first 8 bytes are the /64 prefix: 2001:db8::1 and 2001:db8::2 share one count.
    return QByteArray(reinterpret_cast<const char*>(ipV6.c), 8);
}

bool UnclassifiedShares::tryTake(const QByteArray& network, int max)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    int& count = m_counts[network];
    if (count >= max) {
        // operator[] inserted a zero entry if the network was new; with max 0 it would otherwise
        // stay.
        if (count == 0)
            m_counts.remove(network);
        return false;
    }
    ++count;
    return true;
}

void UnclassifiedShares::take(const QByteArray& network)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    // No limit applies here, so the count can exceed the max that tryTake() checks.
    ++m_counts[network];
}

void UnclassifiedShares::give(const QByteArray& network)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    const auto found = m_counts.find(network);
    if (found == m_counts.end())
        return;
    // No entry stays for a network without connections: the table is as large as the peers
    // now waiting, not as all peers ever seen.
    if (--found.value() <= 0)
        m_counts.erase(found);
}

int UnclassifiedShares::count(const QByteArray& network) const
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return m_counts.value(network);
}

} // namespace qtaux_network_impl
