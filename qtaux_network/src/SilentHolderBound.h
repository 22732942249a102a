#pragma once

#include <QByteArray>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

class QHostAddress;

/// A bound on what peers that have not logged in may hold (sockets of unknown protocol,
/// connections without a session, HTTP connections), in total and per peer network, that makes
/// room instead of closing the door: at a full bound the holder that has been silent longest, of
/// the network that holds the most silent ones, is closed to admit the newcomer, and a newcomer
/// is refused only when no holder at all has been silent for `silenceMillis`. The bound per
/// network counts silent holders only, so that a burst of active clients behind one address
/// (an office behind one NAT address, every client reconnecting after a restart) is served up
/// to the total, while one host's idle or stalled holders never take more than their share.
///
/// "Silent": nothing received for `silenceMillis`, and no answer owed; the owner of each holder
/// reports what it receives with touch() and the answers it owes with setAwaiting(). Each admission
/// costs O(log of the networks) plus what became silent since the last one: holders are kept in
/// order of their last activity, and networks by their silent count.
///
/// Thread-safe: holders may be touched and released on any thread. A holder's closer is called
/// on the thread of the admission that chose it, once, after the bound has let go of it.
class SilentHolderBound
{
public:
    /// A second: far longer than the gaps inside a working client's exchange (a handshake's
    /// round trips, a request after the previous answer), far shorter than what an idle or
    /// stalled holder keeps a slot.
    static constexpr qint64 DefaultSilenceMillis = 1000;

    struct Limits
    {
        /// Holders of all networks together; 0 or less: no bound.
        int maxTotal = 0;
        /// Silent holders of one network (an IPv4 address, an IPv6 /64); 0 or less: no bound.
        int maxPerAddress = 0;
        qint64 silenceMillis = DefaultSilenceMillis;
    };

    /// Closes a holder chosen to make room; it runs without the bound's lock held.
    using Closer = std::function<void()>;
    /// Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    struct Admission
    {
        /// Never 0 for an admitted holder; 0 when the newcomer is refused.
        quint64 id = 0;
        /// Whether a silent holder was closed to make room.
        bool closedSilentHolder = false;
    };

    /// The network a peer is counted under: 4 bytes for IPv4 (mapped ones included), the first
    /// 8 for IPv6, what one site usually gets.
    static QByteArray networkOf(const QHostAddress& address);

    /// Without a clock the bound reads a steady clock.
    explicit SilentHolderBound(const Limits& limits, Clock clock = {});
    ~SilentHolderBound();
    SilentHolderBound(const SilentHolderBound&) = delete;
    SilentHolderBound& operator=(const SilentHolderBound&) = delete;

    /// For the admissions from now on; holders already in stay.
    void setLimits(const Limits& limits);
    Limits limits() const;

    /// Counts a newcomer of `network` as a holder that is active now, closing a silent holder
    /// first when a bound is full; refuses it when the total is full and nobody is silent.
    Admission admit(const QByteArray& network, Closer closer = {});
    /// Replaces the holder's closer (a holder that moves on to another thread, say).
    void setCloser(quint64 id, Closer closer);
    /// The holder received something: it is active from now on.
    void touch(quint64 id);
    /// The owner holds a request of the holder and owes it an answer (a login behind a busy
    /// password pool, say): a holder that waits for us is not silent, however long the answer
    /// takes, and is active from the end of the wait on.
    void setAwaiting(quint64 id, bool isAwaiting);
    /// The holder is gone; an id that is no longer counted (closed to make room) is ignored.
    void release(quint64 id);

    int count() const;
    int count(const QByteArray& network) const;
    int silentCount(const QByteArray& network);

private:
    struct Network;
    struct Holder
    {
        Network* network = nullptr;
        qint64 lastActivity = 0;
        bool isSilent = false;
        bool isAwaiting = false;
        /// In m_active, its network's silent list or m_awaiting.
        std::list<quint64>::iterator position;
        Closer closer;
    };
    struct Network
    {
        QByteArray key;
        int holders = 0;
        // The silent holders, the one silent longest first.
        std::list<quint64> silent;
    };
    struct KeyHash
    {
        size_t operator()(const QByteArray& key) const noexcept;
    };

    qint64 now() const;
    /// Moves the holders whose silence has begun by `now` to their networks' silent lists.
    void markSilent(qint64 now);
    void setSilentCount(Network* network, int silentCount);
    /// Forgets the holder and hands back its closer.
    Closer remove(std::unordered_map<quint64, Holder>::iterator holder);

    mutable std::mutex m_mutex;
    Limits m_limits;
    Clock m_clock;
    quint64 m_nextId = 1;
    std::unordered_map<quint64, Holder> m_holders;
    std::unordered_map<QByteArray, Network, KeyHash> m_networks;
    // The active holders, in the order of their last activity, the oldest first.
    std::list<quint64> m_active;
    // The holders that wait for an answer: never silent.
    std::list<quint64> m_awaiting;
    // The networks with silent holders by their silent count: the largest last.
    std::set<std::pair<int, Network*>> m_bySilentCount;
};
