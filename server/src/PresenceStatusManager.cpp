/*
 * Derives a user's presence from his sessions, their connections and idle states, his chosen
 * status and his intercom rooms, and announces changes to the users who observe him. Signals and a
 * newly chosen status only schedule a refresh. The refresh runs later from the event loop,
 * recalculates the status, and stores and sends it only if it differs from the stored one. Queries
 * read the stored status or calculate one without storing it.
 */
#include "server/src/PresenceStatusManager.h"

#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/IntercomSummaryManager.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QDebug>
#include <QMap>
#include <QTimer>

PresenceStatusManager::PresenceStatusManager(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    UserSessionPool* pool = m_server->userSessionPool();
    // Direct connections here and below: the slots take the user id from the session during the
    // signal, while the pointer is still valid.
    connect(pool, &UserSessionPool::userSessionCreated, this,
        &PresenceStatusManager::scheduleRefresh, Qt::DirectConnection);
    connect(pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
        &PresenceStatusManager::scheduleRefresh, Qt::DirectConnection);
    connect(pool, &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed, this,
        &PresenceStatusManager::scheduleRefresh, Qt::DirectConnection);
    connect(pool, &UserSessionPool::userSessionIdleStateChanged, this,
        &PresenceStatusManager::scheduleRefresh, Qt::DirectConnection);
    connect(pool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
        &PresenceStatusManager::scheduleRefresh, Qt::DirectConnection);
    connect(m_server->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, this,
        &PresenceStatusManager::onUserSessionIdSet, Qt::DirectConnection);
}

void PresenceStatusManager::setUserDefinedPresenceStatus(
    qint64 userId, const PresenceStatus& status)
{
    // Kept by user and not by session, so the choice outlasts his sessions and applies again when
    // he returns.
    m_userDefinedPresenceStatuses.insert(userId, status);
    scheduleRefreshByUserId(userId);
}

PresenceStatus PresenceStatusManager::finalPresenceStatusByUserId(qint64 userId) const
{
    const auto it = m_finalPresenceStatuses.constFind(userId);
    if (it != m_finalPresenceStatuses.cend())
        return it.value();
    // Not stored: the refresh pending for a change still has to find the change and announce
    // it to the observers.
    return calculateFinalPresenceStatus(userId);
}

// A connection that joins an existing session can end an Away status without any session being
// created, so it needs a trigger of its own.
void PresenceStatusManager::onUserSessionIdSet(TcpConnection* connection)
{
    const QByteArray& userSessionId = connection->userSessionId();
    UserSession* session
        = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!session) {
        qCritical() << "UserSession not found by userSessionId" << userSessionId.size();
        return;
    }
    scheduleRefresh(session);
}

void PresenceStatusManager::scheduleRefresh(UserSession* session)
{
    scheduleRefreshByUserId(session->userId());
}

void PresenceStatusManager::scheduleRefreshByUserId(qint64 userId)
{
    // The zero timer waits for the event loop, so a session or connection that is only about to be
    // destroyed during the signal is not judged too early. The lambda keeps the id because the
    // session may be gone by then. Several triggers in a row are harmless: the first refresh
    // announces the change and the later ones find nothing new.
    QTimer::singleShot(0, this, [this, userId] { refreshFinalPresenceStatus(userId); });
}

void PresenceStatusManager::refreshFinalPresenceStatus(qint64 userId)
{
    const PresenceStatus newStatus = calculateFinalPresenceStatus(userId);
    // A user with no stored status counts as Offline, so his first session is announced as a
    // change, while a refresh that finds him still Offline sends nothing.
    const PresenceStatus oldStatus = m_finalPresenceStatuses.value(userId, PresenceStatus::Offline);
    if (newStatus == oldStatus)
        return;
    m_finalPresenceStatuses.insert(userId, newStatus);
    QMap<long long, PresenceStatus> statuses;
    statuses.insert(userId, newStatus);
    ConnectionSelector(m_server).connectionsOfObservingUsers(userId).sendToAll(
        client_server_protocol::PresenceStatusChangedEvent(statuses));
}

// The order of the checks is the precedence. Without sessions the user is Offline whatever he
// chose; a choice other than Available then wins over everything measured. With Available chosen,
// one active connected session and room 7 in either audio set, the result is BusyMeeting; camera
// rooms alone leave it Available.
PresenceStatus PresenceStatusManager::calculateFinalPresenceStatus(qint64 userId) const
{
    const UserSessionPool* pool = m_server->userSessionPool();
    const QList<UserSession*> sessions = pool->userSessionsByUserId(userId);
    if (sessions.isEmpty())
        return PresenceStatus::Offline;
    const PresenceStatus chosen
        = m_userDefinedPresenceStatuses.value(userId, PresenceStatus::Available);
    if (chosen != PresenceStatus::Available)
        return chosen;
    // Idleness comes before the intercom: a user away from every device is Away even while his
    // audio rooms are still set.
    if (isEveryNonWebUserSessionIsIdleOrNoConnections(sessions))
        return PresenceStatus::Away;
    const UserIntercomSummary summary
        = IntercomSummaryManager::mergedUserIntercomSummary(*pool, userId);
    if (!summary.roomIdsToReceiveAudioFrom().isEmpty()
        || !summary.roomIdsToStreamAudioTo().isEmpty()) {
        return PresenceStatus::BusyMeeting;
    }
    return PresenceStatus::Available;
}

// True when no session shows the user present: an idle desktop session plus a phone session
// without connections gives true, and one web session makes it false. An empty list would also
// give true, so the caller handles that case first.
bool PresenceStatusManager::isEveryNonWebUserSessionIsIdleOrNoConnections(
    const QList<UserSession*>& userSessions) const
{
    const TcpConnectionPool* connections = m_server->tcpConnectionPool();
    for (const UserSession* session : userSessions) {
        // A web session always counts as present.
        if (session->clientType() == ClientType::Web)
            return false;
        if (session->idleState())
            continue;
        // A session not marked idle counts as present only while it has a connection.
        if (!connections->connectionsByUserSessionId(session->userSessionId()).isEmpty())
            return false;
    }
    return true;
}
