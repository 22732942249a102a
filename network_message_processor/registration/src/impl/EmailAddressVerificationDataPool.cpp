/*
 * Keeps the issued codes in a list and the mail limits in two hashes, all measured with one
 * replaceable clock. A mail is first admitted by admitMail(), then insert() issues its code, and
 * the finders hand out copies of live records until they expire. The repeating timer runs
 * service() to drop what no longer counts; insert() runs it as well.
 */
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDateTime>

namespace network_message_processor_impl {

namespace {
const QString kObjectName = QStringLiteral("EmailAddressVerificationDataPool");
// The age is checked on every look-up, so the sweep only bounds the memory of expired records.
constexpr qint64 kSweepIntervalInMillis = 1000;

bool isLive(const EmailAddressVerificationData& data, qint64 now)
{
    // The limit is inclusive: a record created at 1,000,000 is live while now is at most 1,300,000
    // and expired from 1,300,001 on.
    return data.createdUtcInMillis() + EmailAddressVerificationDataPool::MaxAgeInMillis >= now;
}
} // namespace

EmailAddressVerificationDataPool* EmailAddressVerificationDataPool::instance(OrlimoServer* server)
{
    // Found by the object name that the constructor sets; without that name each call would make
    // another pool, and codes issued through one would be unknown to the next.
    auto* pool = server->findChild<EmailAddressVerificationDataPool*>(
        kObjectName, Qt::FindDirectChildrenOnly);
    if (!pool) {
        pool = new EmailAddressVerificationDataPool(server);
    }
    return pool;
}

EmailAddressVerificationDataPool::EmailAddressVerificationDataPool(QObject* parent)
    : QObject(parent)
    , m_sweepTimer(new GreenTimer(this))
    , m_currentTimeFunction([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(kObjectName);
    connect(m_sweepTimer, &GreenTimer::timeout, this, &EmailAddressVerificationDataPool::service);
    m_sweepTimer->setSingleShot(false);
    m_sweepTimer->start(kSweepIntervalInMillis);
}

EmailAddressVerificationDataPool::~EmailAddressVerificationDataPool() = default;

EmailAddressVerificationData EmailAddressVerificationDataPool::insert(
    const QString& userName, const QString& emailAddress)
{
    service();
    // One new record can replace two old ones, one with the same user name and another with the
    // same address. Both comparisons are exact, unlike the lower-cased key of the mail limit.
    // Removing before appending is what keeps user names and addresses unique in the list.
    m_records.removeIf([&](const EmailAddressVerificationData& data) {
        return data.userName() == userName || data.emailAddress() == emailAddress;
    });
    m_records.append(EmailAddressVerificationData(userName, emailAddress, m_currentTimeFunction()));
    return m_records.last();
}

EmailAddressVerificationData EmailAddressVerificationDataPool::findByUserName(
    const QString& userName) const
{
    const qint64 now = m_currentTimeFunction();
    for (const EmailAddressVerificationData& data : m_records) {
        if (data.userName() == userName) {
            // The search may stop at the first hit, since no other record has this user name. An
            // expired record that the sweep has not reached yet is reported as missing.
            return isLive(data, now) ? data : EmailAddressVerificationData();
        }
    }
    return EmailAddressVerificationData();
}

EmailAddressVerificationData EmailAddressVerificationDataPool::findByEmailAddress(
    const QString& emailAddress) const
{
    const qint64 now = m_currentTimeFunction();
    for (const EmailAddressVerificationData& data : m_records) {
        if (data.emailAddress() == emailAddress) {
            return isLive(data, now) ? data : EmailAddressVerificationData();
        }
    }
    return EmailAddressVerificationData();
}

// Tests both limits before it records the mail time, so a refusal by either leaves the address
// free for another connection. A null connection skips the second limit and is bound by the
// address alone.
bool EmailAddressVerificationDataPool::admitMail(
    const QString& emailAddress, TcpConnection* connection)
{
    const qint64 now = m_currentTimeFunction();
    const QString addressKey = emailAddress.toLower();
    const auto lastMail = m_lastMailUtcInMillisByAddress.constFind(addressKey);
    // After a mail at 100,000 the address is refused up to 159,999 and admitted again at 160,000.
    if (lastMail != m_lastMailUtcInMillisByAddress.cend()
        && now - lastMail.value() < MailIntervalPerAddressInMillis) {
        return false;
    }
    if (connection) {
        const QByteArray connectionId = connection->connectionId();
        auto count = m_mailCountByConnectionId.find(connectionId);
        if (count == m_mailCountByConnectionId.end()) {
            // The count goes with the connection, so the table holds live connections only.
            connect(connection, &QObject::destroyed, this,
                [this, connectionId] { m_mailCountByConnectionId.remove(connectionId); });
            count = m_mailCountByConnectionId.insert(connectionId, 0);
        }
        // The count is the number already admitted: 0 to 4 let the mail pass and raise it, 5
        // refuses the sixth.
        if (count.value() >= MaxMailsPerConnection) {
            return false;
        }
        ++count.value();
    }
    m_lastMailUtcInMillisByAddress.insert(addressKey, now);
    return true;
}

void EmailAddressVerificationDataPool::setCurrentTimeFunction(
    const std::function<qint64()>& currentTimeFunction)
{
    // Must hold a callable function, as the look-ups, the limits and the sweep call it without a
    // test.
    m_currentTimeFunction = currentTimeFunction;
}

void EmailAddressVerificationDataPool::service()
{
    const qint64 now = m_currentTimeFunction();
    m_records.removeIf(
        [&](const EmailAddressVerificationData& data) { return !isLive(data, now); });
    // Uses the same boundary as admitMail(), so an entry goes only once it no longer refuses
    // anything.
    m_lastMailUtcInMillisByAddress.removeIf([&](const QHash<QString, qint64>::iterator& entry) {
        return now - entry.value() >= MailIntervalPerAddressInMillis;
    });
}

} // namespace network_message_processor_impl
