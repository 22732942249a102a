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

qint64 LoginThrottle::delayForFailures(int failures, int allowance)
{
    if (failures < allowance) {
        return 0;
    }
    qint64 delay = kFirstDelayMillis;
    for (int i = allowance; i < failures && delay < kMaxDelayMillis; ++i) {
        delay *= 2;
    }
    return std::min(delay, kMaxDelayMillis);
}

QByteArray LoginThrottle::userNameKey(const QString& userName)
{
    return QCryptographicHash::hash(userName.toLower().toUtf8(), QCryptographicHash::Sha256)
        .left(kUserNameKeySize);
}

QByteArray LoginThrottle::addressKey(const QHostAddress& address)
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        return QByteArray::number(ipV4);
    }
    Q_IPV6ADDR ipV6 = address.toIPv6Address();
    std::fill(ipV6.c + kIpV6NetworkBytes, ipV6.c + 16, quint8(0));
    return QByteArray(reinterpret_cast<const char*>(ipV6.c), 16);
}

qint64 LoginThrottle::delayMillis(
    const QString& userName, const QHostAddress& address, qint64 nowMillis)
{
    qint64 delay = delayForFailures(
        m_userNames.failures(userNameKey(userName), nowMillis), kFailuresBeforeDelayPerUserName);
    if (!address.isNull()) {
        delay = std::max(delay,
            delayForFailures(m_addresses.failures(addressKey(address), nowMillis),
                kFailuresBeforeDelayPerAddress));
    }
    return delay;
}

LoginThrottle::Reached LoginThrottle::recordFailure(
    const QString& userName, const QHostAddress& address, qint64 nowMillis)
{
    Reached reached;
    reached.userName = m_userNames.addFailure(userNameKey(userName), nowMillis)
        == kFailuresBeforeDelayPerUserName;
    if (!address.isNull()) {
        reached.address = m_addresses.addFailure(addressKey(address), nowMillis)
            == kFailuresBeforeDelayPerAddress;
    }
    return reached;
}

void LoginThrottle::recordSuccess(const QString& userName)
{
    m_userNames.remove(userNameKey(userName));
}

int LoginThrottle::Table::failures(const QByteArray& key, qint64 nowMillis)
{
    expire(nowMillis);
    const auto found = m_byKey.constFind(key);
    return found == m_byKey.cend() ? 0 : found.value()->failures;
}

int LoginThrottle::Table::addFailure(const QByteArray& key, qint64 nowMillis)
{
    expire(nowMillis);
    Entry entry { key, 0, nowMillis };
    if (const auto found = m_byKey.constFind(key); found != m_byKey.cend()) {
        entry.failures = found.value()->failures;
        m_byAge.erase(found.value());
        m_byKey.remove(key);
    } else if (m_byKey.size() >= kMaxEntries) {
        m_byKey.remove(m_byAge.front().key);
        m_byAge.pop_front();
    }
    entry.failures = std::min(entry.failures + 1, kMaxCountedFailures);
    m_byAge.push_back(entry);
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
    while (!m_byAge.empty() && nowMillis - m_byAge.front().latestFailureMillis >= kWindowMillis) {
        m_byKey.remove(m_byAge.front().key);
        m_byAge.pop_front();
    }
}

} // namespace network_message_processor_impl
