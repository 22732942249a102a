#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"

#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"
#include "serialization/src/BoundedText.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDebug>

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
    handler->startLoginRoutineAfter(m_throttle.delayMillis(
        handler->request().userName(), handler->peerAddress(), m_clock.elapsed()));
}

void LoginAdmission::recordOutcome(LoginRequestHandler* handler, LoginResponseStatus status)
{
    const QString& userName = handler->request().userName();
    if (status == LoginResponseStatus::Success) {
        m_throttle.recordSuccess(userName);
        return;
    }
    if (!isCountedFailure(status)) {
        return;
    }
    const QHostAddress& address = handler->peerAddress();
    const LoginThrottle::Reached reached
        = m_throttle.recordFailure(userName, address, m_clock.elapsed());
    if (reached.userName) {
        qWarning().noquote() << "Failed logins throttled for the user name"
                             << BoundedText::cut(userName);
    }
    if (reached.address) {
        qWarning().noquote() << "Failed logins throttled from the address" << address.toString();
    }
}

void LoginAdmission::finish(LoginRequestHandler* handler)
{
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
