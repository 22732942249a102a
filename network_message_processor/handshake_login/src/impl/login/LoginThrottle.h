#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QtGlobal>

#include <list>

namespace network_message_processor_impl {

/// Counts failed logins per user name and, separately, per peer address, and tells how long the
/// next login for them is held before it is checked. Nothing is ever locked: past a few failures
/// each further attempt waits a delay that doubles with every failure, up to a cap, whatever its
/// outcome, so that the delay tells nothing about the password. A count ends a window after its
/// latest failure. Names count without regard to case and are kept only as a digest; IPv6
/// addresses count per /64, the block one host is given. Both tables are bounded and forget
/// their oldest entry first. Times are the caller's milliseconds. Main thread only.
class LoginThrottle
{
public:
    // Failures of one name before its attempts are held: a user who mistypes a few times
    // waits for nothing.
    static constexpr int kFailuresBeforeDelayPerUserName = 5;
    // Failures from one address before its attempts are held: higher, since one address may be
    // the gateway of a whole office.
    static constexpr int kFailuresBeforeDelayPerAddress = 20;
    // A count is forgotten this long after its latest failure.
    static constexpr qint64 kWindowMillis = 15 * 60 * 1000;
    // The hold of the first attempt past the allowance; it doubles with every further failure.
    static constexpr qint64 kFirstDelayMillis = 1000;
    // The longest hold: a guesser gets one try per connection in this time, a user who finally
    // remembers the password waits no longer than this.
    static constexpr qint64 kMaxDelayMillis = 30000;
    // Entries per table: beyond it the oldest goes, so many names or addresses cost bounded
    // memory (about 100 bytes an entry).
    static constexpr int kMaxEntries = 10000;

    /// What recordFailure() found: which counts have just reached their allowance.
    struct Reached
    {
        bool userName = false;
        bool address = false;
    };

    /// The hold for the next attempt of that name from that address; 0 when neither is past
    /// its allowance. A null address (a web API login) counts by name only.
    qint64 delayMillis(const QString& userName, const QHostAddress& address, qint64 nowMillis);
    Reached recordFailure(const QString& userName, const QHostAddress& address, qint64 nowMillis);
    /// Forgets the name's failures; the address keeps its count, or one account of its own
    /// would let a guesser reset it between guesses.
    void recordSuccess(const QString& userName);

    /// The hold after `failures` failures with an allowance of `allowance`.
    static qint64 delayForFailures(int failures, int allowance);
    /// The key an address counts under.
    static QByteArray addressKey(const QHostAddress& address);

    int userNameEntryCount() const { return m_userNames.size(); }
    int addressEntryCount() const { return m_addresses.size(); }

private:
    /// One table of failure counts, oldest latest failure first.
    class Table
    {
    public:
        /// The count of the key; 0 when unknown or its window ended.
        int failures(const QByteArray& key, qint64 nowMillis);
        /// The count after this failure.
        int addFailure(const QByteArray& key, qint64 nowMillis);
        void remove(const QByteArray& key);
        int size() const { return int(m_byKey.size()); }

    private:
        struct Entry
        {
            QByteArray key;
            int failures = 0;
            qint64 latestFailureMillis = 0;
        };
        /// Drops the entries whose window ended, from the oldest on.
        void expire(qint64 nowMillis);

        std::list<Entry> m_byAge;
        QHash<QByteArray, std::list<Entry>::iterator> m_byKey;
    };

    static QByteArray userNameKey(const QString& userName);

    Table m_userNames;
    Table m_addresses;
};

} // namespace network_message_processor_impl
