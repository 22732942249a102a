/*
 * Keeps each counted holder in exactly one list: active, awaiting or its network's silent list.
 * admit() first moves overdue holders from active to silent, picks a victim if a bound is full,
 * then adds the newcomer; touch() and setAwaiting() splice holders between the lists, and
 * release() takes them out. No timer runs: silence is noticed only when admit() or silentCount()
 * looks. The lists and maps are used only under one mutex. Splicing keeps list iterators valid, so
 * a holder's stored position survives its moves, and unordered_map keeps element addresses stable,
 * so Network pointers survive a rehash.
 */
#include "qtaux_network/src/SilentHolderBound.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#include <QHash>
#include <QHostAddress>

#include <chrono>

QByteArray SilentHolderBound::networkOf(const QHostAddress& address)
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        // 0x0A010203 gives the bytes 0A 01 02 03. IPv4 keys have 4 bytes and IPv6 keys 8, so the
        // two kinds never compare equal.
        const char bytes[] = { char(ipV4 >> 24), char(ipV4 >> 16), char(ipV4 >> 8), char(ipV4) };
        return QByteArray(bytes, 4);
    }
    const Q_IPV6ADDR ipV6 = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(ipV6.c), 8);
}

size_t SilentHolderBound::KeyHash::operator()(const QByteArray& key) const noexcept
{
    return size_t(qHash(key));
}

SilentHolderBound::SilentHolderBound(const Limits& limits, Clock clock)
    : m_limits(limits)
    , m_clock(std::move(clock))
{ }

SilentHolderBound::~SilentHolderBound() = default;

void SilentHolderBound::setLimits(const Limits& limits)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    m_limits = limits;
}

SilentHolderBound::Limits SilentHolderBound::limits() const
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return m_limits;
}

qint64 SilentHolderBound::now() const
{
    // Runs with the mutex held, so a supplied clock must not call back into this object.
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SilentHolderBound::Admission SilentHolderBound::admit(const QByteArray& network, Closer closer)
{
    Admission admission;
    Closer victimCloser;
    {
        const ThreadSanitizer::LockGuard lock(m_mutex);
        const qint64 time = now();
        // Has to precede the checks below: both pick from the silent lists, which are only as
        // fresh as the last sweep.
        markSilent(time);
        Network* own = nullptr;
        if (const auto found = m_networks.find(network); found != m_networks.end())
            own = &found->second;
        quint64 victim = 0;
        // The newcomer's own network pays first. With maxPerAddress 3, a network of 3 silent and
        // 20 active holders loses its longest silent one; with 2 silent, only the total decides.
        if (own && m_limits.maxPerAddress > 0
            && int(own->silent.size()) >= m_limits.maxPerAddress) {
            victim = own->silent.front();
        } else if (m_limits.maxTotal > 0 && int(m_holders.size()) >= m_limits.maxTotal) {
            // Nothing has been stored for the newcomer yet, so a refusal leaves no entry behind
            // and its closer is dropped uncalled.
            if (m_bySilentCount.empty())
                return admission;
            victim = m_bySilentCount.rbegin()->second->silent.front();
        }
        if (victim != 0) {
            victimCloser = remove(m_holders.find(victim));
            admission.closedSilentHolder = true;
        }
        // Looked up afresh: removing the victim may have erased this network's entry and left
        // `own` dangling.
        Network& target = m_networks.try_emplace(network).first->second;
        target.key = network;
        ++target.holders;
        admission.id = m_nextId++;
        Holder& holder = m_holders[admission.id];
        holder.network = &target;
        holder.lastActivity = time;
        holder.position = m_active.insert(m_active.end(), admission.id);
        holder.closer = std::move(closer);
    }
    // Called without the lock, so a closer may call release() for its own id without deadlock;
    // that id is already forgotten, and the call does nothing.
    if (victimCloser)
        victimCloser();
    return admission;
}

void SilentHolderBound::setCloser(quint64 id, Closer closer)
{
    // The one replaced goes when this call returns, after the lock.
    const ThreadSanitizer::LockGuard lock(m_mutex);
    if (const auto found = m_holders.find(id); found != m_holders.end())
        std::swap(found->second.closer, closer);
}

void SilentHolderBound::touch(quint64 id)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    const auto found = m_holders.find(id);
    if (found == m_holders.end())
        return;
    Holder& holder = found->second;
    // Read under the lock, so that times and list order agree, which markSilent() relies on.
    holder.lastActivity = now();
    // An awaiting holder stays in its list; the end of the wait sets its time anew.
    if (holder.isAwaiting)
        return;
    if (holder.isSilent) {
        Network* network = holder.network;
        m_active.splice(m_active.end(), network->silent, holder.position);
        holder.isSilent = false;
        setSilentCount(network, int(network->silent.size()));
    } else {
        m_active.splice(m_active.end(), m_active, holder.position);
    }
}

void SilentHolderBound::setAwaiting(quint64 id, bool isAwaiting)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    const auto found = m_holders.find(id);
    // A repeated report must stop here: splicing again would name a list the holder is no longer
    // in.
    if (found == m_holders.end() || found->second.isAwaiting == isAwaiting)
        return;
    Holder& holder = found->second;
    if (isAwaiting) {
        if (holder.isSilent) {
            Network* network = holder.network;
            m_awaiting.splice(m_awaiting.end(), network->silent, holder.position);
            holder.isSilent = false;
            setSilentCount(network, int(network->silent.size()));
        } else {
            m_awaiting.splice(m_awaiting.end(), m_active, holder.position);
        }
    } else {
        holder.lastActivity = now();
        m_active.splice(m_active.end(), m_awaiting, holder.position);
    }
    holder.isAwaiting = isAwaiting;
}

void SilentHolderBound::release(quint64 id)
{
    // Declared before the lock and so destroyed after it: whatever the closer captured is freed
    // with the mutex released.
    Closer closer;
    const ThreadSanitizer::LockGuard lock(m_mutex);
    if (const auto found = m_holders.find(id); found != m_holders.end())
        closer = remove(found);
}

int SilentHolderBound::count() const
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    return int(m_holders.size());
}

int SilentHolderBound::count(const QByteArray& network) const
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    const auto found = m_networks.find(network);
    return found == m_networks.end() ? 0 : found->second.holders;
}

int SilentHolderBound::silentCount(const QByteArray& network)
{
    const ThreadSanitizer::LockGuard lock(m_mutex);
    // Sweeps first to make the count current, which is why this getter is not const.
    markSilent(now());
    const auto found = m_networks.find(network);
    return found == m_networks.end() ? 0 : int(found->second.silent.size());
}

void SilentHolderBound::markSilent(qint64 now)
{
    // Activity only moves a holder to the end, so the active list stays in the order of the
    // last activity and its silent ones are all at its front: each holder is looked at here
    // once per silence.
    while (!m_active.empty()) {
        Holder& holder = m_holders.at(m_active.front());
        // With silenceMillis 1000 and the last activity at 5000, the holder is still active at
        // 5999 and silent at 6000.
        if (now - holder.lastActivity < m_limits.silenceMillis)
            return;
        Network* network = holder.network;
        network->silent.splice(network->silent.end(), m_active, holder.position);
        holder.isSilent = true;
        setSilentCount(network, int(network->silent.size()));
    }
}

// Files the network under its new count. Going from 2 to 3, the entries for 4 and 2 are erased and
// 3 is inserted; at 0 nothing is inserted, so an empty set means that no holder is marked silent.
void SilentHolderBound::setSilentCount(Network* network, int silentCount)
{
    // The count changes by one at a time: the old entry is one off from the new one.
    m_bySilentCount.erase({ silentCount + 1, network });
    m_bySilentCount.erase({ silentCount - 1, network });
    if (silentCount > 0)
        m_bySilentCount.insert({ silentCount, network });
}

// The iterator must be valid. When the last holder goes, the network's silent count is already 0
// and its entry in m_bySilentCount erased, so no pointer to the erased network stays there.
SilentHolderBound::Closer SilentHolderBound::remove(
    std::unordered_map<quint64, Holder>::iterator holder)
{
    Network* network = holder->second.network;
    if (holder->second.isAwaiting) {
        m_awaiting.erase(holder->second.position);
    } else if (holder->second.isSilent) {
        network->silent.erase(holder->second.position);
        setSilentCount(network, int(network->silent.size()));
    } else {
        m_active.erase(holder->second.position);
    }
    Closer closer = std::move(holder->second.closer);
    m_holders.erase(holder);
    // No entry stays for a network without holders: the table is as large as the peers now
    // holding something, not as all peers ever seen.
    if (--network->holders <= 0)
        m_networks.erase(network->key);
    return closer;
}
