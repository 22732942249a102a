#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QtGlobal>

#include <list>

namespace network_message_processor_impl {

/// Counts failed logins per user name and, separately, per peer address, and tells the holds
/// they call for. Nothing is ever locked: past a few failures a hold that doubles with every
/// failure, up to a cap, applies whatever the outcome, so that it tells nothing about the
/// password. For an address it is how long each of its attempts waits; for a name, how far
/// apart its attempts are let in (`LoginGate`), which needs the time of the name's latest
/// admitted attempt, kept here with its count. A count ends a window after its latest failure.
/// Names count as the directory matches them (trimmed, without regard to case) and are kept
/// only as a digest; IPv6 addresses count per /64, the block one host is given. The names of
/// users count in a table of their own, which holds at most one entry per user, so that a flood
/// of invented names, whose table is bounded and forgets its oldest entry first, cannot push a
/// user's count out; so is the address table. Times are the caller's milliseconds. Main thread
/// only.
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
    // Entries of the table of names that are no user's, and of the address table: beyond it
    // the oldest goes, so many invented names or addresses cost bounded memory (about 100 bytes
    // an entry). The names of users need no bound: there is at most one entry per user.
    static constexpr int kMaxEntries = 10000;

    /// What recordFailure() found: which counts have just reached their allowance.
    struct Reached
    {
        bool userName = false;
        bool address = false;
    };

    /// The longer of the name's and the address's hold; 0 when neither is past its allowance.
    /// A null address (a web API login) counts by name only.
    qint64 delayMillis(const QString& userName, const QHostAddress& address, qint64 nowMillis);
    /// What each attempt from the address waits before it goes on to its name's gate.
    qint64 addressDelayMillis(const QHostAddress& address, qint64 nowMillis);
    /// The failures of the name (by `userNameKey`) and of the address (by `addressKey`).
    int userNameFailures(const QByteArray& userNameKey, qint64 nowMillis);
    int addressFailures(const QByteArray& addressKey, qint64 nowMillis);
    /// When the latest attempt at the name that was let in was let in; -1 when none is known.
    qint64 latestAdmissionMillis(const QByteArray& userNameKey, qint64 nowMillis);

    /// Counts a failure of an attempt let in at `admittedMillis`. `isUserName`: the name is a
    /// user's (any failure but an unknown name).
    Reached recordFailure(const QString& userName, const QHostAddress& address, qint64 nowMillis,
        bool isUserName = true, qint64 admittedMillis = -1);
    /// Counts a failure of the address alone (an attempt refused without a check); true when
    /// the address has just reached its allowance.
    bool recordAddressFailure(const QHostAddress& address, qint64 nowMillis);
    /// Forgets the name's failures; the address keeps its count, or one account of its own
    /// would let a guesser reset it between guesses.
    void recordSuccess(const QString& userName);

    /// The hold after `failures` failures with an allowance of `allowance`.
    static qint64 delayForFailures(int failures, int allowance);
    /// The key a name counts under: equal for the names the directory takes as one.
    static QByteArray userNameKey(const QString& userName);
    /// The key an address counts under; empty for a null address.
    static QByteArray addressKey(const QHostAddress& address);

    int userNameEntryCount() const { return m_users.size() + m_otherNames.size(); }
    int addressEntryCount() const { return m_addresses.size(); }

private:
    /// One table of failure counts, oldest latest failure first.
    class Table
    {
    public:
        /// `maxEntries` 0: no bound.
        explicit Table(int maxEntries)
            : m_maxEntries(maxEntries)
        { }

        /// The count of the key; 0 when unknown or its window ended.
        int failures(const QByteArray& key, qint64 nowMillis);
        /// The latest admission recorded with the key's failures; -1 when none.
        qint64 latestAdmissionMillis(const QByteArray& key, qint64 nowMillis);
        /// The count after this failure.
        int addFailure(const QByteArray& key, qint64 nowMillis, qint64 admittedMillis = -1);
        void remove(const QByteArray& key);
        int size() const { return int(m_byKey.size()); }

    private:
        struct Entry
        {
            QByteArray key;
            int failures = 0;
            qint64 latestFailureMillis = 0;
            qint64 latestAdmissionMillis = -1;
        };
        /// Drops the entries whose window ended, from the oldest on.
        void expire(qint64 nowMillis);

        int m_maxEntries;
        std::list<Entry> m_byAge;
        QHash<QByteArray, std::list<Entry>::iterator> m_byKey;
    };

    Table m_users { 0 };
    Table m_otherNames { kMaxEntries };
    Table m_addresses { kMaxEntries };
};

} // namespace network_message_processor_impl
