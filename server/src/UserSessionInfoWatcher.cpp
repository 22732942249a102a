/*
 * Turns signals of the session pool and the connection pool into events for the connected clients
 * of the affected user. Each handler runs while the change is still under way, so it only copies
 * ids out of its argument and queues the sending with a zero timer. The send methods then run from
 * the event loop and, except for a deletion, look the session up again by id.
 */
#include "server/src/UserSessionInfoWatcher.h"

#include "client_server_protocol/src/user_session/UserSessionCreatedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfoChangedEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QTimer>

template <typename Event>
void UserSessionInfoWatcher::sendInfoToUserOfSession(const QByteArray& userSessionId)
{
    // The session may have ended since the timer was queued; then there is nothing to describe.
    // The description is built here and not in the handlers, so it shows the state at sending
    // time.
    const UserSession* session
        = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!session)
        return;
    ConnectionSelector(m_server)
        .connectionsByUserId(session->userId())
        .sendToAll(Event(UserSessionUtil::toUserSessionInfo(session)));
}

UserSessionInfoWatcher::UserSessionInfoWatcher(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    UserSessionPool* pool = server->userSessionPool();
    connect(pool, &UserSessionPool::userSessionCreated, this,
        &UserSessionInfoWatcher::onUserSessionCreated);
    connect(server->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, this,
        &UserSessionInfoWatcher::onUserSessionIdSet);
    connect(pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
        &UserSessionInfoWatcher::onUserSessionIsAboutToBeDestroyed);
    connect(pool, &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed, this,
        &UserSessionInfoWatcher::onLastConnectionForUserSessionIsAboutToBeDestroyed);
}

void UserSessionInfoWatcher::onUserSessionCreated(UserSession* userSession)
{
    // The id is captured instead of the pointer, which could dangle by the time the lambda runs.
    // With this as the context object, the call is dropped if the watcher is destroyed first.
    const QByteArray userSessionId = userSession->userSessionId();
    QTimer::singleShot(
        0, this, [this, userSessionId] { sendUserSessionCreatedEvent(userSessionId); });
}

void UserSessionInfoWatcher::onUserSessionIdSet(TcpConnection* connection)
{
    const QByteArray userSessionId = connection->userSessionId();
    QTimer::singleShot(
        0, this, [this, userSessionId] { sendUserSessionInfoChangedEvent(userSessionId); });
}

void UserSessionInfoWatcher::onUserSessionIsAboutToBeDestroyed(UserSession* userSession)
{
    // Both values are copied now because the pool drops the session from its indexes right after
    // this signal, so a later look-up by id could not supply them.
    const qint64 userId = userSession->userId();
    const QByteArray userSessionIdHash = userSession->userSessionIdHash();
    QTimer::singleShot(0, this, [this, userId, userSessionIdHash] {
        sendUserSessionDeletedEvent(userId, userSessionIdHash);
    });
}

void UserSessionInfoWatcher::onLastConnectionForUserSessionIsAboutToBeDestroyed(
    UserSession* userSession)
{
    // The going connection is still listed during this signal, so a description built now would
    // still show its address.
    const QByteArray userSessionId = userSession->userSessionId();
    QTimer::singleShot(
        0, this, [this, userSessionId] { sendUserSessionInfoChangedEvent(userSessionId); });
}

void UserSessionInfoWatcher::sendUserSessionCreatedEvent(const QByteArray& userSessionId)
{
    sendInfoToUserOfSession<client_server_protocol::UserSessionCreatedEvent>(userSessionId);
}

void UserSessionInfoWatcher::sendUserSessionInfoChangedEvent(const QByteArray& userSessionId)
{
    sendInfoToUserOfSession<client_server_protocol::UserSessionInfoChangedEvent>(userSessionId);
}

void UserSessionInfoWatcher::sendUserSessionDeletedEvent(
    qint64 userId, const QByteArray& userSessionIdHash)
{
    ConnectionSelector(m_server).connectionsByUserId(userId).sendToAll(
        client_server_protocol::UserSessionDeletedEvent(userSessionIdHash));
}
