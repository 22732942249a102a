/*
 * Holds login attempts back per user name and picks which may be checked now, balancing them
 * between addresses. An attempt enters through `enqueue`, always on the clean line; `admit` draws
 * from that line through `takeNext`, which moves attempts that no longer count as clean to their
 * address's turns, and `finish` frees the place of one let in. `finish` lets nobody in itself, so
 * the caller has to ask `admit` again for those still waiting. A name's record lasts until both
 * its waiting and its under-way counts are zero.
 */
#include "network_message_processor/handshake_login/src/impl/login/LoginGate.h"

#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"

#include <algorithm>

namespace network_message_processor_impl {

bool LoginGate::enqueue(
    Ticket ticket, const QByteArray& userNameKey, const QByteArray& addressKey, qint64 nowMillis)
{
    Name& name = m_names[userNameKey];
    int& fromAddress = name.waitingByAddress[addressKey];
    // With three waiting from an address, its fourth is refused only once recorded failures reach
    // the allowance; attempts under way don't count here, unlike in `admit`. A refusal leaves no
    // empty record behind, because the count can be this high only for entries that already
    // existed.
    if (fromAddress >= kMaxWaitingAttemptsPerAddress
        && m_throttle->userNameFailures(userNameKey, nowMillis)
            >= LoginThrottle::kFailuresBeforeDelayPerUserName) {
        return false;
    }
    ++fromAddress;
    name.clean.enqueue(Waiting { ticket, addressKey });
    ++name.waitingCount;
    return true;
}

// Call once for each ticket that leaves the queues for good, not when it moves from the clean line
// to the turns. The address must still have its count from `enqueue`, as the lookup is not
// checked.
void LoginGate::leaveWaiting(Name& name, const QByteArray& addressKey)
{
    --name.waitingCount;
    const auto found = name.waitingByAddress.find(addressKey);
    if (--*found == 0) {
        name.waitingByAddress.erase(found);
    }
}

int LoginGate::waitingCount(const QByteArray& userNameKey) const
{
    const auto found = m_names.constFind(userNameKey);
    return found == m_names.cend() ? 0 : found->waitingCount;
}

bool LoginGate::isClean(const Name& name, const QByteArray& addressKey, qint64 nowMillis)
{
    // Without an address nothing tells one caller from another: such attempts take turns.
    return !addressKey.isEmpty() && !name.underWayByAddress.contains(addressKey)
        && m_throttle->addressFailures(addressKey, nowMillis) == 0;
}

void LoginGate::addToTurns(Name& name, Ticket ticket, const QByteArray& addressKey)
{
    QQueue<Ticket>& tickets = name.byAddress[addressKey];
    // An address stands in `addressTurns` once while it has tickets, however many. With tickets 1
    // and 2 from A and 3 from B, the order is 1, 3, 2.
    if (tickets.isEmpty()) {
        name.addressTurns.enqueue(addressKey);
    }
    tickets.enqueue(ticket);
}

bool LoginGate::takeNext(
    Name& name, qint64 nowMillis, const std::function<bool(Ticket)>& isLive, Waiting* next)
{
    while (!name.clean.isEmpty()) {
        const Waiting waiting = name.clean.dequeue();
        if (!isLive(waiting.ticket)) {
            leaveWaiting(name, waiting.addressKey);
            continue;
        }
        if (isClean(name, waiting.addressKey, nowMillis)) {
            leaveWaiting(name, waiting.addressKey);
            *next = waiting;
            return true;
        }
        // Each ticket moves once: the clean line costs nothing more than its length, ever.
        addToTurns(name, waiting.ticket, waiting.addressKey);
    }
    while (!name.addressTurns.isEmpty()) {
        const QByteArray addressKey = name.addressTurns.dequeue();
        const auto found = name.byAddress.find(addressKey);
        const Ticket ticket = found->dequeue();
        leaveWaiting(name, addressKey);
        if (found->isEmpty()) {
            name.byAddress.erase(found);
        } else {
            // The address goes to the back even if the ticket just taken proves dead, so a dead
            // ticket uses up its address's turn but no hold.
            name.addressTurns.enqueue(addressKey);
        }
        if (isLive(ticket)) {
            *next = Waiting { ticket, addressKey };
            return true;
        }
    }
    return false;
}

qint64 LoginGate::admit(const QByteArray& userNameKey, qint64 nowMillis,
    const std::function<bool(Ticket)>& isLive, QList<Ticket>* admitted)
{
    const auto found = m_names.find(userNameKey);
    if (found == m_names.end()) {
        return -1;
    }
    // This reference is kept across the `isLive` calls, so that callback must not add or remove
    // names here.
    Name& name = *found;
    qint64 wakeMillis = -1;
    while (name.waitingCount > 0) {
        const int failures = m_throttle->userNameFailures(userNameKey, nowMillis);
        // The attempts under way count as failures still to come: a burst of them at once must
        // not pass the allowance before the first one has failed, nor slow checks speed the
        // guessing up.
        const int counted = failures + name.underWayCount;
        if (counted >= LoginThrottle::kFailuresBeforeDelayPerUserName) {
            const qint64 latest = std::max(name.latestAdmissionMillis,
                m_throttle->latestAdmissionMillis(userNameKey, nowMillis));
            const qint64 hold = LoginThrottle::delayForFailures(
                counted, LoginThrottle::kFailuresBeforeDelayPerUserName);
            // With a latest admission at 10000 and a hold of 2000, a call at 11500 returns 12000,
            // and a call at 12000 lets one in. That admission becomes the latest, so a positive
            // hold stops the next pass.
            if (latest >= 0 && nowMillis < latest + hold) {
                wakeMillis = latest + hold;
                break;
            }
        }
        Waiting next;
        if (!takeNext(name, nowMillis, isLive, &next)) {
            break;
        }
        name.latestAdmissionMillis = nowMillis;
        ++name.underWayCount;
        ++name.underWayByAddress[next.addressKey];
        admitted->append(next.ticket);
    }
    if (name.waitingCount == 0 && name.underWayCount == 0) {
        m_names.erase(found);
        return -1;
    }
    return name.waitingCount > 0 ? wakeMillis : -1;
}

// Call once per admitted ticket, with the address key it was queued under: an extra call would
// free the place of another attempt under way from that address.
void LoginGate::finish(const QByteArray& userNameKey, const QByteArray& addressKey)
{
    const auto found = m_names.find(userNameKey);
    if (found == m_names.end()) {
        return;
    }
    Name& name = *found;
    const auto address = name.underWayByAddress.find(addressKey);
    if (address == name.underWayByAddress.end()) {
        return;
    }
    if (--*address == 0) {
        name.underWayByAddress.erase(address);
    }
    --name.underWayCount;
    if (name.waitingCount == 0 && name.underWayCount == 0) {
        m_names.erase(found);
    }
}

} // namespace network_message_processor_impl
