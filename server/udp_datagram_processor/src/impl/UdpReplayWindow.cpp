/*
 * Keeps the latest vectors in a ring, which knows their age, and in a hash set, which answers
 * lookups; insertion and clearing change both together.
 */
#include "server/udp_datagram_processor/src/impl/UdpReplayWindow.h"

#include <QtEndian>

namespace udp_datagram_processor_impl {

bool UdpReplayWindow::insertIfUnseen(const QByteArray& iv)
{
    if (iv.size() != IvSize) {
        return false;
    }
    const Iv key { qFromBigEndian<quint64>(iv.constData()),
        qFromBigEndian<quint64>(iv.constData() + 8) };
    if (m_set.contains(key)) {
        return false;
    }
    if (m_ring.size() < std::size_t(Capacity)) {
        if (m_ring.empty()) {
            m_ring.reserve(Capacity);
            m_set.reserve(Capacity);
        }
        m_ring.push_back(key);
    } else {
        // In a full ring m_next is the oldest entry, so it leaves the set before its slot is
        // overwritten.
        m_set.erase(m_ring[m_next]);
        m_ring[m_next] = key;
        m_next = (m_next + 1) % std::size_t(Capacity);
    }
    m_set.insert(key);
    return true;
}

void UdpReplayWindow::clear()
{
    m_ring.clear();
    m_next = 0;
    m_set.clear();
}

} // namespace udp_datagram_processor_impl
