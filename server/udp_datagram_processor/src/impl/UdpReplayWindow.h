#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace udp_datagram_processor_impl {

/// The initialization vectors of a session's latest valid datagrams. The datagram format has no
/// authentication tag, so a captured datagram would otherwise stay valid for the key's whole
/// life: replayed from elsewhere it would move the session's address or repeat its audio.
/// Holds at most Capacity vectors (the oldest is forgotten first), so its memory is bounded
/// whatever the traffic; allocated on the first datagram. Relay thread only.
class UdpReplayWindow
{
public:
    /// About 80 seconds of one stream of 20 ms audio frames.
    static constexpr int Capacity = 4096;
    static constexpr int IvSize = 16;

    /// True, and the vector recorded, unless it is among the recent ones (or is not 16 bytes).
    bool insertIfUnseen(const QByteArray& iv);
    void clear();
    int size() const { return int(m_set.size()); }

private:
    struct Iv
    {
        quint64 m_high = 0;
        quint64 m_low = 0;
        bool operator==(const Iv& other) const = default;
    };
    struct IvHash
    {
        // The vectors are random bytes (a forged one buys nothing: it decrypts to noise), so
        // mixing their halves spreads them well enough.
        std::size_t operator()(const Iv& iv) const
        {
            return std::size_t(iv.m_high ^ (iv.m_low * 0x9E3779B97F4A7C15ULL));
        }
    };

    std::vector<Iv> m_ring;
    std::size_t m_next = 0;
    std::unordered_set<Iv, IvHash> m_set;
};

} // namespace udp_datagram_processor_impl
