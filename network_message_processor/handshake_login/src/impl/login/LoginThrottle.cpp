/*
 * Turns counts of failed logins into waiting times. Names and addresses first become short byte
 * keys, and each query or new failure goes through a table that drops its expired counts before it
 * looks up the key. A table pairs a list ordered by latest failure with a hash of iterators into
 * that list, so the two must change together. The order, and the expiry that relies on it, holds
 * only while callers pass times that do not go back.
 */
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"

#include <QCryptographicHash>

#include <algorithm>

namespace network_message_processor_impl {

namespace {

// Of the digest of a name: collisions are too rare to merge two real names' counts.
constexpr qsizetype kUserNameKeySize = 16;
// The network part of an IPv6 address, in bytes.
constexpr int kIpV6NetworkBytes = 8;
// Where a count stops growing: far past the cap of the delay, far from the end of an int.
constexpr int kMaxCountedFailures = 1 << 20;

} // namespace

// With an allowance of 5, 4 failures give 0, 5 give 1000, 6 give 2000 and 9 give 16000; 10 double
// it to 32000, which is cut to 30000.
qint64 LoginThrottle::delayForFailures(int failures, int allowance)
{
    if (failures < allowance) {
        return 0;
    }
    qint64 delay = kFirstDelayMillis;
    // Stopping at the cap keeps this to a few rounds even for the largest count, so the doubling
    // cannot overflow.
    for (int i = allowance; i < failures && delay < kMaxDelayMillis; ++i) {
        delay *= 2;
    }
    return std::min(delay, kMaxDelayMillis);
}

// Trimming and case folding come before the digest, so " Anna" and "anna" share a count; the
// digest gives a key of one length however long the sent name is.
QByteArray LoginThrottle::userNameKey(const QString& userName)
{
    return QCryptographicHash::hash(
        userName.trimmed().toCaseFolded().toUtf8(), QCryptographicHash::Sha256)
        .left(kUserNameKeySize);
}

QByteArray LoginThrottle::addressKey(const QHostAddress& address)
{
    if (address.isNull()) {
        return QByteArray();
    }
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        return QByteArray::number(ipV4);
    }
    Q_IPV6ADDR ipV6 = address.toIPv6Address();
    std::fill(ipV6.c + kIpV6NetworkBytes, ipV6.c + 16, quint8(0));
    return QByteArray(reinterpret_cast<const char*>(ipV6.c), 16);
}

int LoginThrottle::userNameFailures(const QByteArray& userNameKey, qint64 nowMillis)
{
    // A name that was no user's when it failed and is one now keeps the count it had.
    return std::min(
        m_users.failures(userNameKey, nowMillis) + m_otherNames.failures(userNameKey, nowMillis),
        kMaxCountedFailures);
}

int LoginThrottle::addressFailures(const QByteArray& addressKey, qint64 nowMillis)
{
    return addressKey.isEmpty() ? 0 : m_addresses.failures(addressKey, nowMillis);
}

qint64 LoginThrottle::latestAdmissionMillis(const QByteArray& userNameKey, qint64 nowMillis)
{
    return std::max(m_users.latestAdmissionMillis(userNameKey, nowMillis),
        m_otherNames.latestAdmissionMillis(userNameKey, nowMillis));
}

qint64 LoginThrottle::addressDelayMillis(const QHostAddress& address, qint64 nowMillis)
{
    return delayForFailures(
        addressFailures(addressKey(address), nowMillis), kFailuresBeforeDelayPerAddress);
}

qint64 LoginThrottle::delayMillis(
    const QString& userName, const QHostAddress& address, qint64 nowMillis)
{
    return std::max(delayForFailures(userNameFailures(userNameKey(userName), nowMillis),
                        kFailuresBeforeDelayPerUserName),
        addressDelayMillis(address, nowMillis));
}

LoginThrottle::Reached LoginThrottle::recordFailure(const QString& userName,
    const QHostAddress& address, qint64 nowMillis, bool isUserName, qint64 admittedMillis)
{
    const QByteArray nameKey = userNameKey(userName);
    Table& names = isUserName ? m_users : m_otherNames;
    // Read before the failure is added, and over both tables, since addFailure returns the count
    // of one table only: with 2 failures in each, this one is the fifth.
    const int before = userNameFailures(nameKey, nowMillis);
    names.addFailure(nameKey, nowMillis, admittedMillis);
    Reached reached;
    // Equality reports the crossing alone: the sixth failure in a row is not reported again.
    reached.userName = before + 1 == kFailuresBeforeDelayPerUserName;
    reached.address = recordAddressFailure(address, nowMillis);
    return reached;
}

bool LoginThrottle::recordAddressFailure(const QHostAddress& address, qint64 nowMillis)
{
    // The null test comes first; otherwise failures without an address would all count under the
    // one empty key.
    return !address.isNull()
        && m_addresses.addFailure(addressKey(address), nowMillis) == kFailuresBeforeDelayPerAddress;
}

// Both tables are cleared because the count of a name is the sum of the two.
void LoginThrottle::recordSuccess(const QString& userName)
{
    const QByteArray nameKey = userNameKey(userName);
    m_users.remove(nameKey);
    m_otherNames.remove(nameKey);
}

int LoginThrottle::Table::failures(const QByteArray& key, qint64 nowMillis)
{
    expire(nowMillis);
    const auto found = m_byKey.constFind(key);
    return found == m_byKey.cend() ? 0 : found.value()->failures;
}

qint64 LoginThrottle::Table::latestAdmissionMillis(const QByteArray& key, qint64 nowMillis)
{
    expire(nowMillis);
    const auto found = m_byKey.constFind(key);
    return found == m_byKey.cend() ? -1 : found.value()->latestAdmissionMillis;
}

int LoginThrottle::Table::addFailure(const QByteArray& key, qint64 nowMillis, qint64 admittedMillis)
{
    expire(nowMillis);
    Entry entry { key, 0, nowMillis, admittedMillis };
    // A known key leaves its old place and is appended again below, which keeps the list in order
    // of latest failure. Its count and admission time are copied before the erase frees the list
    // entry.
    if (const auto found = m_byKey.constFind(key); found != m_byKey.cend()) {
        entry.failures = found.value()->failures;
        entry.latestAdmissionMillis
            = std::max(entry.latestAdmissionMillis, found.value()->latestAdmissionMillis);
        m_byAge.erase(found.value());
        m_byKey.remove(key);
    } else if (m_maxEntries > 0 && m_byKey.size() >= m_maxEntries) {
        // Only a new key evicts, as a known one does not make the table grow. The hash entry goes
        // first because its key is read from the list entry freed next.
        m_byKey.remove(m_byAge.front().key);
        m_byAge.pop_front();
    }
    entry.failures = std::min(entry.failures + 1, kMaxCountedFailures);
    m_byAge.push_back(entry);
    // List iterators stay valid while other entries are added or erased, so the hash can keep
    // them.
    m_byKey.insert(key, std::prev(m_byAge.end()));
    return entry.failures;
}

void LoginThrottle::Table::remove(const QByteArray& key)
{
    const auto found = m_byKey.constFind(key);
    if (found != m_byKey.cend()) {
        m_byAge.erase(found.value());
        m_byKey.erase(found);
    }
}

void LoginThrottle::Table::expire(qint64 nowMillis)
{
    // The front has the oldest latest failure, so the first live entry ends the loop. A failure at
    // 0 still counts at 899999 and is dropped at 900000.
    while (!m_byAge.empty() && nowMillis - m_byAge.front().latestFailureMillis >= kWindowMillis) {
        m_byKey.remove(m_byAge.front().key);
        m_byAge.pop_front();
    }
}

} // namespace network_message_processor_impl
