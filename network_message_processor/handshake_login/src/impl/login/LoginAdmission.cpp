#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"

#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"
#include "serialization/src/BoundedText.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace network_message_processor_impl {

namespace {

const QString kObjectName = QStringLiteral("LoginAdmission");

// A guess that failed counts; an answer about the server's own directory set-up does not, as
// the client can do nothing about it. Unknown and inactive names count as well, or they would
// be a way to try names without ever waiting.
bool isCountedFailure(LoginResponseStatus status)
{
    switch (status.value()) {
    case LoginResponseStatus::NoSuchUserError:
    case LoginResponseStatus::InvalidPasswordError:
    case LoginResponseStatus::AccountIsNotActiveError:
    case LoginResponseStatus::DirectoryServerInvalidCredentialsError:
        return true;
    default:
        return false;
    }
}

} // namespace

LoginAdmission* LoginAdmission::instance(OrlimoServer* server)
{
    auto* admission = server->findChild<LoginAdmission*>(kObjectName, Qt::FindDirectChildrenOnly);
    if (!admission) {
        admission = new LoginAdmission(server);
    }
    return admission;
}

LoginAdmission::LoginAdmission(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    setObjectName(kObjectName);
    m_clock.start();
}

LoginAdmission::~LoginAdmission()
{
    m_isClosing = true;
    const QList<QByteArray> keys = m_lines.keys();
    for (const QByteArray& key : keys) {
        dropLine(key);
    }
}

QByteArray LoginAdmission::lineKey(LoginRequestHandler* handler)
{
    if (!handler->connectionId().isEmpty()) {
        return handler->connectionId();
    }
    // A web API login has no connection: it is a line of its own.
    return QByteArrayLiteral("web:") + QByteArray::number(quintptr(handler));
}

void LoginAdmission::admit(LoginRequestHandler* handler)
{
    const QByteArray key = lineKey(handler);
    const auto found = m_lines.find(key);
    if (found == m_lines.end()) {
        Line line;
        if (TcpConnection* connection = handler->findRequesterConnection()) {
            line.connectionGone = connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
                [this, key] { dropLine(key); });
        }
        m_lines.insert(key, line);
        start(handler);
        return;
    }
    if (found->waiting.size() >= kMaxWaitingLoginsPerConnection) {
        qWarning() << "Too many logins waiting on one connection, closing it";
        if (TcpConnection* connection = handler->findRequesterConnection()) {
            connection->closeAfterFlush();
        }
        handler->deleteLater();
        return;
    }
    found->waiting.enqueue(handler);
}

void LoginAdmission::start(LoginRequestHandler* handler)
{
    m_lines[lineKey(handler)].inProgress = handler;
    // Checked at once, whatever the address's failures: the hold falls on the answer of a
    // failure only, so that a user behind a gateway that others mistyped from waits for nothing.
    enterGate(handler, m_throttle.addressDelayMillis(handler->peerAddress(), m_clock.elapsed()));
}

void LoginAdmission::enterGate(LoginRequestHandler* handler, qint64 addressHoldMillis)
{
    const LoginGate::Ticket ticket = ++m_lastTicket;
    const qint64 now = m_clock.elapsed();
    Attempt attempt { handler, handler, LoginThrottle::userNameKey(handler->request().userName()),
        LoginThrottle::addressKey(handler->peerAddress()), -1, now + addressHoldMillis,
        addressHoldMillis > 0 };
    const QByteArray userNameKey = attempt.userNameKey;
    if (!m_gate.enqueue(ticket, userNameKey, attempt.addressKey, now)) {
        // Past the attempts at this name that may wait from this address: a failed login,
        // without a check. It counts for the address, and is held as any failure of it is, so
        // that connections which ask again at once do not spin the server.
        if (m_throttle.recordAddressFailure(handler->peerAddress(), now)) {
            logAddressThrottled(handler->peerAddress());
        }
        handler->answerUnchecked(LoginResponseStatus::InvalidPasswordError, addressHoldMillis);
        return;
    }
    m_attempts.insert(ticket, attempt);
    m_ticketOfHandler.insert(handler, ticket);
    connect(handler, &QObject::destroyed, this, [this, ticket] { endAttempt(ticket); });
    pumpGate(userNameKey);
}

PasswordWorkPool::Lane LoginAdmission::passwordWorkLane(LoginRequestHandler* handler) const
{
    const QByteArray key = LoginThrottle::addressKey(handler->peerAddress());
    const auto ticket = m_ticketOfHandler.constFind(handler);
    const bool isThrottled
        = ticket != m_ticketOfHandler.cend() && m_attempts.value(*ticket).isAddressThrottled;
    return PasswordWorkPool::Lane(key, isThrottled ? kPasswordThreadsOfAThrottledAddress : 0);
}

void LoginAdmission::pumpGate(const QByteArray& userNameKey)
{
    if (m_isClosing) {
        return;
    }
    const qint64 now = m_clock.elapsed();
    QList<LoginGate::Ticket> admitted;
    const qint64 wakeMillis = m_gate.admit(
        userNameKey, now,
        [this](LoginGate::Ticket ticket) {
            const auto found = m_attempts.constFind(ticket);
            return found != m_attempts.cend() && found->handler;
        },
        &admitted);
    if (wakeMillis < 0) {
        delete m_gateTimers.take(userNameKey);
    } else {
        QTimer*& timer = m_gateTimers[userNameKey];
        if (!timer) {
            timer = new QTimer(this);
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, this, [this, userNameKey] { pumpGate(userNameKey); });
        }
        timer->start(int(std::max<qint64>(wakeMillis - now, 0)));
    }
    // A start that throws has answered its own login; the others let in here still start, and
    // the exception goes on afterwards.
    std::exception_ptr fault;
    for (const LoginGate::Ticket ticket : std::as_const(admitted)) {
        // Each start may answer at once and so come back here: the list is this call's own.
        const auto found = m_attempts.find(ticket);
        if (found == m_attempts.end() || !found->handler) {
            continue;
        }
        found->admittedMillis = now;
        try {
            found->handler->doStartLoginRoutine();
        } catch (...) {
            if (!fault) {
                fault = std::current_exception();
            }
        }
    }
    if (fault) {
        std::rethrow_exception(fault);
    }
}

void LoginAdmission::endAttempt(LoginGate::Ticket ticket)
{
    const auto found = m_attempts.find(ticket);
    if (found == m_attempts.end()) {
        return;
    }
    const Attempt attempt = *found;
    m_attempts.erase(found);
    m_ticketOfHandler.remove(attempt.handlerKey);
    if (attempt.admittedMillis < 0) {
        // Still waiting: its ticket is dropped when its turn comes.
        return;
    }
    m_gate.finish(attempt.userNameKey, attempt.addressKey);
    pumpGate(attempt.userNameKey);
}

qint64 LoginAdmission::recordOutcome(LoginRequestHandler* handler, LoginResponseStatus status)
{
    const auto ticket = m_ticketOfHandler.constFind(handler);
    const Attempt attempt
        = ticket == m_ticketOfHandler.cend() ? Attempt() : m_attempts.value(*ticket);
    const qint64 now = m_clock.elapsed();
    const QString& userName = handler->request().userName();
    if (status == LoginResponseStatus::Success) {
        m_throttle.recordSuccess(userName);
    } else if (isCountedFailure(status)) {
        const QHostAddress& address = handler->peerAddress();
        const LoginThrottle::Reached reached = m_throttle.recordFailure(userName, address, now,
            status != LoginResponseStatus::NoSuchUserError, attempt.admittedMillis);
        if (reached.userName) {
            qWarning().noquote() << "Failed logins throttled for the user name"
                                 << BoundedText::cut(userName);
        }
        if (reached.address) {
            logAddressThrottled(address);
        }
    }
    const qint64 hold
        = isCountedFailure(status) ? std::max<qint64>(attempt.failureAnswerMillis - now, 0) : 0;
    // Counted: the name's next attempt may be let in while this answer waits. An answer that
    // goes now gives its place back once it is sent.
    if (hold > 0 && ticket != m_ticketOfHandler.cend()) {
        endAttempt(*ticket);
    }
    return hold;
}

void LoginAdmission::logAddressThrottled(const QHostAddress& address)
{
    qWarning().noquote() << "Failed logins throttled from the address" << address.toString();
}

void LoginAdmission::finish(LoginRequestHandler* handler)
{
    if (const auto ticket = m_ticketOfHandler.constFind(handler);
        ticket != m_ticketOfHandler.cend()) {
        endAttempt(*ticket);
    }
    const QByteArray key = lineKey(handler);
    const auto found = m_lines.find(key);
    if (found == m_lines.end() || found->inProgress != handler) {
        return;
    }
    found->inProgress.clear();
    startNext(key);
}

void LoginAdmission::startNext(const QByteArray& key)
{
    const auto found = m_lines.find(key);
    if (found == m_lines.end()) {
        return;
    }
    while (!found->waiting.isEmpty()) {
        LoginRequestHandler* next = found->waiting.dequeue();
        if (next) {
            start(next);
            return;
        }
    }
    disconnect(found->connectionGone);
    m_lines.erase(found);
}

void LoginAdmission::dropLine(const QByteArray& key)
{
    const Line line = m_lines.take(key);
    disconnect(line.connectionGone);
    // Nobody is left to answer: the handlers go, and with them their routines and any password
    // check that still waits for its turn.
    delete line.inProgress.data();
    for (const QPointer<LoginRequestHandler>& waiting : line.waiting) {
        delete waiting.data();
    }
}

} // namespace network_message_processor_impl
