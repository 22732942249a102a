/*
 * Mirrors the restorable sessions of the pool into the snapshot store and rebuilds them after a
 * start. Pool signals write or delete a single snapshot, and a repeating timer rewrites the whole
 * set, which also refreshes the last-use times. Restoring empties the store first; the sessions it
 * creates come back into the store through the pool's userSessionCreated signal. At shutdown the
 * pool relays no endings, so the snapshots stay for the next start. The constructor needs the
 * server's session pool to exist already.
 */
#include "server/src/UserSessionPreserver.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserSessionSnapshotEngine.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "model/users_rooms/src/UserSessionSnapshotProperties.h"
#include "model/users_rooms/src/UserStatus.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionExpirer.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QTimer>

UserSessionPreserver::UserSessionPreserver(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
    , m_preserveTimer(new GreenTimer(this))
{
    UserSessionPool* pool = server->userSessionPool();
    connect(pool, &UserSessionPool::userSessionCreated, this,
        &UserSessionPreserver::preserveUserSessionIfPreservable);
    connect(pool, &UserSessionPool::userSessionClientDeviceTokenChanged, this,
        &UserSessionPreserver::preserveUserSessionIfPreservable);
    connect(pool, &UserSessionPool::userSessionVoIpDeviceTokenChanged, this,
        &UserSessionPreserver::preserveUserSessionIfPreservable);
    connect(pool, &UserSessionPool::userSessionPushNotificationEncryptionKeyChanged, this,
        &UserSessionPreserver::preserveUserSessionIfPreservable);
    connect(pool, &UserSessionPool::userPushNotificationOptionsChanged, this,
        &UserSessionPreserver::preserveUserSessionIfPreservable);
    connect(pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
        &UserSessionPreserver::onUserSessionIsAboutToBeDestroyed);

    m_preserveTimer->setSingleShot(false);
    m_preserveTimer->setInterval(PreserveIntervalMillis);
    connect(m_preserveTimer, &GreenTimer::timeout, this,
        &UserSessionPreserver::preserveAllPreservableSessions);
    // The first full rewrite is due a minute from now, the restore below at once. The order
    // matters: a rewrite before the restore would drop the snapshots not yet restored.
    m_preserveTimer->start();

    // On the first turn of the event loop, once the whole server and every listener of the
    // pool exist, so that the restored sessions are announced to all of them.
    QTimer::singleShot(0, this, &UserSessionPreserver::restoreUserSessionsFromSnapshots);
}

void UserSessionPreserver::preserveUserSessionIfPreservable(UserSession* userSession)
{
    // A mobile session whose token has become empty returns here with its stored snapshot
    // untouched; the next full pass leaves it out of the list.
    if (!isSessionPreservable(userSession))
        return;
    m_server->engine()->userSessionSnapshotEngine()->setUserSessionSnapshot(
        toUserSessionSnapshot(userSession));
}

void UserSessionPreserver::onUserSessionIsAboutToBeDestroyed(UserSession* userSession)
{
    m_server->engine()->userSessionSnapshotEngine()->deleteUserSessionSnapshotByUserSessionId(
        userSession->userSessionId());
}

void UserSessionPreserver::preserveAllPreservableSessions()
{
    // Using a session does not write its snapshot, so between passes the stored last-use time can
    // lag by about a minute.
    QList<UserSessionSnapshot> snapshots;
    const QList<UserSession*> sessions = m_server->userSessionPool()->allUserSessions();
    for (const UserSession* session : sessions) {
        if (isSessionPreservable(session))
            snapshots.append(toUserSessionSnapshot(session));
    }
    m_server->engine()->userSessionSnapshotEngine()->syncUserSessionSnapshots(snapshots);
}

void UserSessionPreserver::restoreUserSessionsFromSnapshots()
{
    // Taken out of the store: what is not restored here is not written back.
    const QList<UserSessionSnapshot> snapshots
        = m_server->engine()->userSessionSnapshotEngine()->takeAllUserSessionSnapshots();
    UserSessionPool* pool = m_server->userSessionPool();
    int restoredCount = 0;
    bool hasLiveSessions = false;
    for (const UserSessionSnapshot& snapshot : snapshots) {
        // A session made before this first turn is already there: a second object with its id
        // would shadow it in the pool's indexes.
        if (pool->findUserSessionByUserSessionId(snapshot.userSessionId())) {
            // Its snapshot was taken out with the rest and no userSessionCreated follows for it
            // here, so it is stored again below.
            hasLiveSessions = true;
            continue;
        }
        if (isUserSessionSnapshotExpired(snapshot))
            continue;
        // A user deleted, suspended or blocked since the snapshot was taken must not get his
        // session back without logging in.
        if (!isUserActive(snapshot.userId()))
            continue;
        const UserSessionSnapshotProperties& properties = snapshot.properties();
        // The snapshot's last-use time is not passed on: the new session's expirer starts with the
        // current time and a full time-out. Within this call userSessionCreated makes this class
        // store the session again.
        UserSession* session = pool->createUserSession(snapshot.userId(), snapshot.userSessionId(),
            properties.clientType(), properties.clientDeviceToken(), properties.voIpDeviceToken(),
            properties.pushNotificationEncryptionKey(), properties.isUseProductionAPNs());
        session->setUserPushNotificationOptions(properties.userPushNotificationOptions());
        ++restoredCount;
    }
    if (restoredCount > 0)
        qDebug() << restoredCount << "UserSession-s restored from UserSessionSnapshot-s.";
    // The live sessions' snapshots went out of the store with the others.
    if (hasLiveSessions)
        preserveAllPreservableSessions();
}

// The types accepted here are the ones for which UserSessionUtil defines a time-out. A type added
// only here would have its snapshots judged expired at the restore.
bool UserSessionPreserver::isSessionPreservable(const UserSession* userSession)
{
    switch (userSession->clientType().value()) {
    case ClientType::Android:
    case ClientType::iOS:
        return !userSession->clientDeviceToken().isEmpty();
    case ClientType::Web:
        return true;
    default:
        return false;
    }
}

UserSessionSnapshot UserSessionPreserver::toUserSessionSnapshot(const UserSession* userSession)
{
    // These properties are read back in restoreUserSessionsFromSnapshots, so one added here must
    // be applied there too. The last-use time comes from the expirer, which records it with or
    // without a timer.
    return UserSessionSnapshot(userSession->userSessionId(), userSession->userId(),
        UserSessionSnapshotProperties(userSession->clientType(), userSession->clientDeviceToken(),
            userSession->voIpDeviceToken(), userSession->pushNotificationEncryptionKey(),
            userSession->isUseProductionAPNs(), userSession->userPushNotificationOptions()),
        userSession->userSessionExpirer()->lastAccessedByClientUtcMillis());
}

bool UserSessionPreserver::isUserSessionSnapshotExpired(const UserSessionSnapshot& snapshot) const
{
    const qint64 timeoutMillis = UserSessionUtil::userSessionExpireTimeoutInMillis(
        snapshot.properties().clientType(), m_server->config());
    // Here -1 rules out a restore, whereas for a live session it means no expiry.
    if (timeoutMillis == -1) {
        qCritical() << "Timeout is not defined, consider the UserSessionSnapshot expired";
        return true;
    }
    // Strictly less: with a last use at 1,000,000 and a time-out of 60,000, the snapshot still
    // counts at 1,060,000 and is expired at 1,060,001.
    return snapshot.lastAccessedByClientUtcMillis() + timeoutMillis
        < QDateTime::currentMSecsSinceEpoch();
}

bool UserSessionPreserver::isUserActive(qint64 userId) const
{
    const User user = m_server->engine()->userEngine()->findUserByUserId(userId);
    return !user.isNull() && user.status() == UserStatus(UserStatus::Active);
}
