/*
 * Keeps three indexes of the sessions it owns, by id, by id hash and by user, and passes the
 * sessions' signals on as its own. A session enters through addUserSession, which fills the
 * indexes, connects the relays and then announces it; it leaves when its own destruction signal
 * removes its entries. The look-ups are answered from these indexes, with the members of rooms
 * coming from the user engine. Closing connections arrive from the connection pool, and the last
 * one of a session is reported to the listeners and to the session itself.
 */
#include "server/src/UserSessionPool.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QSet>

UserSessionPool::UserSessionPool(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    // Direct: the pool must ask the connection pool while the going connection is still listed.
    connect(m_server->tcpConnectionPool(), &TcpConnectionPool::connectionIsAboutToBeDestroyed, this,
        &UserSessionPool::onConnectionIsAboutToBeDestroyed, Qt::DirectConnection);
}

UserSessionPool::~UserSessionPool()
{
    // The sessions are deleted after this, as children, when the framework has already cut the
    // relays: at shutdown no listener hears of their end.
    m_userSessionsByUserSessionId.clear();
    m_userSessionsByUserSessionIdHash.clear();
    m_userSessionsByUserId.clear();
}

UserSession* UserSessionPool::createUserSession(qint64 userId, const QByteArray& userSessionId,
    ClientType clientType, const QString& clientDeviceToken, const QString& voIpDeviceToken,
    const QByteArray& pushNotificationEncryptionKey, bool isUseProductionAPNs)
{
    // The pool is the QObject parent and so owns the session; the returned pointer is for use
    // only. Direct listeners of userSessionCreated have already run when the caller gets it.
    auto* userSession = new UserSession(userId, userSessionId, clientType, clientDeviceToken,
        voIpDeviceToken, pushNotificationEncryptionKey, isUseProductionAPNs, m_server, this);
    addUserSession(userSession);
    return userSession;
}

void UserSessionPool::addUserSession(UserSession* userSession)
{
    // Inserting an id or hash already in use replaces the entry, while the multi-hash keeps both
    // sessions. So if A and then B are added for one user under the same id, a look-up by id gives
    // B, but the user's list holds B and A.
    m_userSessionsByUserSessionId.insert(userSession->userSessionId(), userSession);
    m_userSessionsByUserSessionIdHash.insert(userSession->userSessionIdHash(), userSession);
    m_userSessionsByUserId.insert(userSession->userId(), userSession);

    // Direct, so the slot runs before the emit returns, while the session can still be read.
    connect(userSession, &UserSession::isAboutToBeDestroyed, this,
        &UserSessionPool::onUserSessionIsAboutToBeDestroyed, Qt::DirectConnection);
    // This signal and the next go through slots that take the session from sender(); the later
    // ones are connected signal to signal and hand on their own arguments.
    connect(userSession, &UserSession::idleStateChanged, this,
        &UserSessionPool::onUserSessionIdleStateChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::userIntercomSummaryChanged, this,
        &UserSessionPool::onUserSessionUserIntercomSummaryChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::userSessionDiagnosticSettingsChanged, this,
        &UserSessionPool::userSessionDiagnosticSettingsChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::udpCryptKeyChanged, this,
        &UserSessionPool::userSessionUdpCryptKeyChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::clientDeviceTokenChanged, this,
        &UserSessionPool::userSessionClientDeviceTokenChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::voIpDeviceTokenChanged, this,
        &UserSessionPool::userSessionVoIpDeviceTokenChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::pushNotificationEncryptionKeyChanged, this,
        &UserSessionPool::userSessionPushNotificationEncryptionKeyChanged, Qt::DirectConnection);
    connect(userSession, &UserSession::userPushNotificationOptionsChanged, this,
        &UserSessionPool::userPushNotificationOptionsChanged, Qt::DirectConnection);

    // Last, so that listeners can already find the session in every index and changes they make to
    // it are relayed.
    emit userSessionCreated(userSession);
}

QList<UserSession*> UserSessionPool::allUserSessions() const
{
    return m_userSessionsByUserSessionId.values();
}

UserSession* UserSessionPool::findUserSessionByUserSessionId(const QByteArray& userSessionId) const
{
    return m_userSessionsByUserSessionId.value(userSessionId, nullptr);
}

UserSession* UserSessionPool::findUserSessionByUserSessionIdHash(
    const QByteArray& userSessionIdHash) const
{
    return m_userSessionsByUserSessionIdHash.value(userSessionIdHash, nullptr);
}

QList<UserSession*> UserSessionPool::userSessionsByClientType(ClientType clientType) const
{
    QList<UserSession*> result;
    for (UserSession* userSession : m_userSessionsByUserSessionId) {
        if (userSession->clientType() == clientType) {
            result.append(userSession);
        }
    }
    return result;
}

QList<UserSession*> UserSessionPool::userSessionsByUserId(qint64 userId) const
{
    // A multi-hash lists the values of a key from the most recently inserted one.
    return m_userSessionsByUserId.values(userId);
}

QList<UserSession*> UserSessionPool::userSessionsByUserIds(const FlatSet<qint64>& userIds) const
{
    QList<UserSession*> result;
    // Room for one session per user; the list grows if users have more.
    result.reserve(userIds.size());
    for (const qint64 userId : userIds) {
        // Entries of equal key lie next to each other in a multi-hash, so the walk stops at the
        // first other key. For users 3 and 7, where 3 got s1 and then s2 and 7 has s3, the result
        // is s2, s1, s3.
        for (auto it = m_userSessionsByUserId.constFind(userId);
             it != m_userSessionsByUserId.cend() && it.key() == userId; ++it) {
            result.append(it.value());
        }
    }
    return result;
}

QList<UserSession*> UserSessionPool::userSessionsByRoomIds(const FlatSet<qint64>& roomIds) const
{
    QList<UserSession*> result;
    if (roomIds.isEmpty()) {
        return result;
    }
    // A user in several of the rooms is met once per room; the set keeps this linear in the
    // number of sessions met instead of quadratic in the result.
    QSet<UserSession*> seen;
    const UserEngine* userEngine = m_server->engine()->userEngine();
    for (const qint64 roomId : roomIds) {
        const FlatSet<qint64> userIds = userEngine->userIdsByRoomId(roomId);
        for (const qint64 userId : userIds) {
            for (auto it = m_userSessionsByUserId.constFind(userId);
                 it != m_userSessionsByUserId.cend() && it.key() == userId; ++it) {
                // With user 5 in both rooms 1 and 2 and holding two sessions, four are met and two
                // are appended, in the order first met.
                if (!seen.contains(it.value())) {
                    seen.insert(it.value());
                    result.append(it.value());
                }
            }
        }
    }
    return result;
}

void UserSessionPool::onUserSessionIsAboutToBeDestroyed(UserSession* userSession)
{
    // Announced before the removal, so listeners can still look the session up by id, hash or
    // user.
    emit userSessionIsAboutToBeDestroyed(userSession);

    // Only entries that point at this very session: a second session made under an id already
    // in use must not lose its entries when the first one goes.
    const auto byId = m_userSessionsByUserSessionId.constFind(userSession->userSessionId());
    if (byId != m_userSessionsByUserSessionId.cend() && byId.value() == userSession) {
        m_userSessionsByUserSessionId.erase(byId);
    }
    const auto byHash
        = m_userSessionsByUserSessionIdHash.constFind(userSession->userSessionIdHash());
    if (byHash != m_userSessionsByUserSessionIdHash.cend() && byHash.value() == userSession) {
        m_userSessionsByUserSessionIdHash.erase(byHash);
    }
    // Removes just this pair, leaving the user's other sessions listed.
    m_userSessionsByUserId.remove(userSession->userId(), userSession);
}

void UserSessionPool::onUserSessionIdleStateChanged()
{
    // The signal carries no session, so it is taken from sender(), which is null outside a signal
    // delivery; then nothing is emitted.
    if (auto* userSession = qobject_cast<UserSession*>(sender())) {
        emit userSessionIdleStateChanged(userSession);
    }
}

void UserSessionPool::onUserSessionUserIntercomSummaryChanged()
{
    if (auto* userSession = qobject_cast<UserSession*>(sender())) {
        emit userSessionUserIntercomSummaryChanged(userSession);
    }
}

void UserSessionPool::onConnectionIsAboutToBeDestroyed(TcpConnection* connection)
{
    const QByteArray& userSessionId = connection->userSessionId();
    if (userSessionId.isEmpty()) {
        return;
    }
    // The going connection is still listed, so exactly one means it was the session's last.
    if (m_server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId).size() != 1) {
        return;
    }
    UserSession* userSession = findUserSessionByUserSessionId(userSessionId);
    if (!userSession) {
        return;
    }
    // The pool's direct listeners hear of it before the session itself reacts.
    emit lastConnectionForUserSessionIsAboutToBeDestroyed(userSession);
    userSession->onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();
}
