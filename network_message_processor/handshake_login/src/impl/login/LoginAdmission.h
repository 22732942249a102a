#pragma once

#include "client_server_protocol/src/handshake_login_logout/LoginResponseStatus.h"
#include "engine/src/PasswordWorkPool.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginGate.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QQueue>

class OrlimoServer;
class QTimer;

namespace network_message_processor_impl {

class LoginRequestHandler;

/// Lets the logins of one server in: one at a time per connection (a later one waits until the
/// earlier one is answered, so answers keep their order and one connection keeps at most one
/// password check busy), each let in by its name's `LoginGate`, which spaces the attempts at a
/// name that keeps failing one hold apart over all connections. An address whose failures are
/// past their allowance slows what a guesser needs, not the user who knows his password: its
/// checks take at most `kPasswordThreadsOfAThrottledAddress` of the password pool's threads,
/// and its failed attempts are answered no sooner than its hold after they came, while a
/// correct password is answered as soon as it is checked. An attempt its name's gate refuses
/// (past the attempts that may wait from one address) is a failure of its address, unchecked. It
/// counts every outcome when the check is done, logs once when a name or an address starts to be
/// throttled, and drops the logins of a connection that closed. It owns the handlers it has let in
/// or keeps waiting, so that none outlives the server. One per server, a child of it; main thread
/// only.
class LoginAdmission : public QObject
{
public:
    // Logins of one connection waiting behind its login in progress: more than a client that
    // waits for its answers ever sends; past it the connection is closed.
    static constexpr int kMaxWaitingLoginsPerConnection = 8;
    // The password threads the checks of one throttled address take at most: a guesser's flood
    // from one address costs the server one core, and the office behind that address still has
    // its logins checked one after the other, a few tens of milliseconds each.
    static constexpr int kPasswordThreadsOfAThrottledAddress = 1;

    static LoginAdmission* instance(OrlimoServer* server);
    ~LoginAdmission() override;

    /// Starts the handler's routine (after its hold) or queues it behind its connection's login
    /// in progress.
    void admit(LoginRequestHandler* handler);
    /// Where the handler's password work waits: its address's lane, narrowed while the address
    /// is throttled.
    PasswordWorkPool::Lane passwordWorkLane(LoginRequestHandler* handler) const;
    /// Counts the handler's outcome; call once, when the check is done. Returns how long the
    /// answer must wait: the rest of its address's hold for a counted failure, otherwise 0; an
    /// answer that waits frees its place at its name's gate at once, the others in finish().
    qint64 recordOutcome(LoginRequestHandler* handler, LoginResponseStatus status);
    /// Lets the handler's connection's next login in; call once, after it answered.
    void finish(LoginRequestHandler* handler);

    LoginThrottle& throttle() { return m_throttle; }
    const LoginGate& gate() const { return m_gate; }

private:
    explicit LoginAdmission(OrlimoServer* server);

    struct Line
    {
        QPointer<LoginRequestHandler> inProgress;
        QQueue<QPointer<LoginRequestHandler>> waiting;
        QMetaObject::Connection connectionGone;
    };

    /// A login past its connection's line: waiting at its name's gate, then under way.
    struct Attempt
    {
        QPointer<LoginRequestHandler> handler;
        /// The handler's address, to forget it by once it is gone.
        const LoginRequestHandler* handlerKey = nullptr;
        QByteArray userNameKey;
        QByteArray addressKey;
        qint64 admittedMillis = -1;
        /// When a failure may be answered: the attempt's arrival plus its address's hold then.
        qint64 failureAnswerMillis = 0;
        bool isAddressThrottled = false;
    };

    static QByteArray lineKey(LoginRequestHandler* handler);
    void start(LoginRequestHandler* handler);
    void enterGate(LoginRequestHandler* handler, qint64 addressHoldMillis);
    /// Starts what the name's gate lets in now and sets the name's timer for the next.
    void pumpGate(const QByteArray& userNameKey);
    /// The handler's attempt has its outcome or went: its place at the gate is freed.
    void endAttempt(LoginGate::Ticket ticket);
    /// Starts the line's next waiting login, or forgets the line when none waits.
    void startNext(const QByteArray& key);
    void dropLine(const QByteArray& key);
    static void logAddressThrottled(const QHostAddress& address);

    OrlimoServer* m_server;
    LoginThrottle m_throttle;
    LoginGate m_gate { &m_throttle };
    QElapsedTimer m_clock;
    bool m_isClosing = false;
    LoginGate::Ticket m_lastTicket = 0;
    // The attempts at the gates or under way; bounded, as the lines are, by the connections.
    QHash<LoginGate::Ticket, Attempt> m_attempts;
    QHash<const LoginRequestHandler*, LoginGate::Ticket> m_ticketOfHandler;
    // One per name with attempts waiting at its gate.
    QHash<QByteArray, QTimer*> m_gateTimers;
    // One line per connection (or per web API login) with a login in progress; a connection
    // has at most one, so the table is bounded by the connection count.
    QHash<QByteArray, Line> m_lines;
};

} // namespace network_message_processor_impl
