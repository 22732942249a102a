#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QtGlobal>

#include <functional>

namespace network_message_processor_impl {

class LoginThrottle;

/// Decides when the attempts at one user name are let in to be checked, whichever connections
/// and addresses they come from. While the name's failures and its attempts under way stay
/// below the throttle's allowance, an attempt goes at once. Past it, attempts go one at a time,
/// the next one the name's hold (`LoginThrottle::delayForFailures`) after the latest: a name is
/// guessed no faster than that, however many connections guess it. Of the attempts that wait,
/// one from an address with no recent failure and no attempt at the name under way goes first,
/// so that the user, from his own address, waits about one hold while others keep failing his
/// name; the others take turns by address, so that one address's pile of attempts holds another
/// address back by one attempt a turn. At most `kMaxWaitingAttemptsPerAddress` attempts at a
/// name wait from one address: a user who shares his address with guessers of his name finds
/// at most that many of theirs ahead of him in his address's turns, whatever their number. The
/// waiting attempts are the caller's tickets; nothing
/// is kept for a name without attempts waiting or under way (its latest admission is then kept
/// with its count by the throttle). Times are the caller's milliseconds. Main thread only.
class LoginGate
{
public:
    using Ticket = quint64;

    // Attempts at one name that wait from one address (an attempt whose caller went counts
    // until its turn comes, at most one hold): room for the few devices of one user or of a
    // shared account behind one office gateway, while a guesser's pile never puts more than
    // this many holds between the user and his turn.
    static constexpr int kMaxWaitingAttemptsPerAddress = 3;

    explicit LoginGate(LoginThrottle* throttle)
        : m_throttle(throttle)
    { }

    /// Queues an attempt at the name (by `LoginThrottle::userNameKey`) from the address (by
    /// `LoginThrottle::addressKey`; empty for none, which never counts as clean). False, and
    /// nothing queued, when the name is held for its failures and
    /// `kMaxWaitingAttemptsPerAddress` of the address wait already: a burst of correct logins of
    /// one shared name, with no failures, waits its turns whatever its number.
    bool enqueue(Ticket ticket, const QByteArray& userNameKey, const QByteArray& addressKey,
        qint64 nowMillis);
    /// Lets in, in `admitted`, the attempts at the name that may go now, and returns when to
    /// ask again: -1 when none waits. `isLive` tells the tickets whose caller still waits; the
    /// others are dropped as they come up.
    qint64 admit(const QByteArray& userNameKey, qint64 nowMillis,
        const std::function<bool(Ticket)>& isLive, QList<Ticket>* admitted);
    /// An attempt that was let in has its outcome (counted by the throttle before this call)
    /// or went without one.
    void finish(const QByteArray& userNameKey, const QByteArray& addressKey);

    /// Attempts waiting at the name, live or not yet dropped.
    int waitingCount(const QByteArray& userNameKey) const;
    /// Names with attempts waiting or under way.
    int nameCount() const { return int(m_names.size()); }

private:
    struct Waiting
    {
        Ticket ticket;
        QByteArray addressKey;
    };
    struct Name
    {
        /// In arrival order; each is looked at again when its turn comes, as its address may
        /// have failed meanwhile.
        QQueue<Waiting> clean;
        /// By address, and the addresses' turns.
        QHash<QByteArray, QQueue<Ticket>> byAddress;
        QQueue<QByteArray> addressTurns;
        int waitingCount = 0;
        /// Waiting attempts, live or not yet dropped, by address.
        QHash<QByteArray, int> waitingByAddress;
        /// Attempts let in and not finished, by address.
        QHash<QByteArray, int> underWayByAddress;
        int underWayCount = 0;
        qint64 latestAdmissionMillis = -1;
    };

    /// The attempt from the address leaves the waiting ones.
    static void leaveWaiting(Name& name, const QByteArray& addressKey);
    bool isClean(const Name& name, const QByteArray& addressKey, qint64 nowMillis);
    void addToTurns(Name& name, Ticket ticket, const QByteArray& addressKey);
    /// The next live ticket in order, or false when none waits.
    bool takeNext(
        Name& name, qint64 nowMillis, const std::function<bool(Ticket)>& isLive, Waiting* next);

    LoginThrottle* m_throttle;
    QHash<QByteArray, Name> m_names;
};

} // namespace network_message_processor_impl
