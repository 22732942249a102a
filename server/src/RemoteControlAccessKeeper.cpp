/*
 * Keeps a map from room to allowed user ids and turns changes to it into RemoteControlEnabledEvent
 * messages for the users concerned. Whenever the map may have become empty or non-empty,
 * updateListening enters the keeper in a registry keyed by session pool, or takes it out. The
 * pool's signals reach the keepers through that registry: a login queues a repeat of the
 * allowances for the new session's user, and the end of a keeper's own session withdraws them all.
 * A withdrawal is the same event with an empty user set.
 */
#include "server/src/RemoteControlAccessKeeper.h"

#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

#include <QHash>
#include <QMetaObject>

namespace {

/// The keepers with allowances of one pool, by their session's id, and the pool's listener.
struct ListeningKeepers
{
    // One keeper per session id. The pointers are not owned, so a keeper has to take itself out
    // before it dies; its destructor does that.
    QHash<QByteArray, RemoteControlAccessKeeper*> bySessionId;
};

QHash<UserSessionPool*, ListeningKeepers>& listeningKeepersByPool()
{
    static QHash<UserSessionPool*, ListeningKeepers> pools;
    return pools;
}

// Connects to the pool's signals only when the pool has no entry yet. The connections then last as
// long as the pool, even while no keeper is listed, so a keeper that leaves and joins again adds
// no second listener. The reference points into the hash: use it before another pool is inserted.
ListeningKeepers& listeningKeepersOf(UserSessionPool* pool)
{
    auto& pools = listeningKeepersByPool();
    const auto it = pools.find(pool);
    if (it != pools.end())
        return it.value();
    QObject::connect(
        pool, &UserSessionPool::userSessionCreated, pool,
        [pool](UserSession* userSession) {
            // A copy: a keeper told of the login may withdraw and leave meanwhile.
            const QList<RemoteControlAccessKeeper*> keepers
                = listeningKeepersByPool().value(pool).bySessionId.values();
            for (RemoteControlAccessKeeper* keeper : keepers)
                keeper->onUserSessionCreated(userSession);
        },
        Qt::DirectConnection);
    // Delivered directly because the session pointer must be used inside the signal; by a later
    // turn the session could be deleted.
    QObject::connect(
        pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, pool,
        [pool](UserSession* userSession) {
            // Null when the ending session shares nothing, so such a logout costs one lookup.
            if (RemoteControlAccessKeeper* keeper
                = listeningKeepersByPool().value(pool).bySessionId.value(
                    userSession->userSessionId()))
                keeper->onSessionAboutToBeDestroyed(userSession);
        },
        Qt::DirectConnection);
    // Without this, a new pool allocated at the same address would find the old entry and never
    // get its connections.
    QObject::connect(pool, &QObject::destroyed, [pool] { listeningKeepersByPool().remove(pool); });
    return pools.insert(pool, ListeningKeepers()).value();
}

// The event carries the room's whole allowed set after the change, not the difference.
void sendEnabledEvent(OrlimoServer* server, qint64 allowerUserId, qint64 roomId,
    const FlatSet<qint64>& addressees, const FlatSet<qint64>& enabledUserIds)
{
    if (addressees.isEmpty())
        return;
    ConnectionSelector(server)
        .connectionsByUserIds(addressees)
        .sendToAll(client_server_protocol::RemoteControlEnabledEvent(
            allowerUserId, roomId, enabledUserIds));
}

} // namespace

RemoteControlAccessKeeper::RemoteControlAccessKeeper(
    OrlimoServer* server, const QByteArray& userSessionId)
    : m_server(server)
    , m_userSessionId(userSessionId)
{ }

// The map is emptied first so that updateListening takes the leaving branch and drops this pointer
// from the registry. No event is sent from here: withdrawals have to be made earlier.
RemoteControlAccessKeeper::~RemoteControlAccessKeeper()
{
    m_remoteControlEnabledUserIdsByRoomId.clear();
    updateListening();
}

void RemoteControlAccessKeeper::updateListening()
{
    UserSessionPool* pool = m_server ? m_server->userSessionPool() : nullptr;
    if (!pool)
        return;
    if (!m_remoteControlEnabledUserIdsByRoomId.isEmpty()) {
        listeningKeepersOf(pool).bySessionId.insert(m_userSessionId, this);
        return;
    }
    // Looks the pool up without creating an entry, so a keeper that never granted anything causes
    // no connections.
    auto& pools = listeningKeepersByPool();
    const auto it = pools.find(pool);
    // Compares the pointer too, so that another keeper entered under the same session id stays
    // listed.
    if (it != pools.end() && it.value().bySessionId.value(m_userSessionId) == this)
        it.value().bySessionId.remove(m_userSessionId);
}

bool RemoteControlAccessKeeper::isRemoteControlEnabledForUserInRoom(
    qint64 userId, qint64 roomId) const
{
    const auto it = m_remoteControlEnabledUserIdsByRoomId.constFind(roomId);
    return it != m_remoteControlEnabledUserIdsByRoomId.cend() && it.value().contains(userId);
}

// Users who stay or join get the new set, users who drop out get an empty one. With {1, 2} stored,
// a call with {2, 3} sends {2, 3} to users 2 and 3 and the empty set to user 1; a call with {1, 2}
// sends nothing.
void RemoteControlAccessKeeper::setRemoteControlEnabled(
    qint64 roomId, const FlatSet<qint64>& userIds)
{
    const auto it = m_remoteControlEnabledUserIdsByRoomId.find(roomId);
    const bool isKnownRoom = it != m_remoteControlEnabledUserIdsByRoomId.end();
    if (userIds.isEmpty()) {
        if (isKnownRoom)
            disableRemoteControlForRoom(roomId);
        return;
    }
    FlatSet<qint64> removedUserIds;
    if (isKnownRoom) {
        if (it.value() == userIds)
            return;
        // The dropped users must be collected before the assignment below overwrites the old set.
        for (const qint64 userId : it.value().list()) {
            if (!userIds.contains(userId))
                removedUserIds.insert(userId);
        }
        it.value() = userIds;
    } else {
        m_remoteControlEnabledUserIdsByRoomId.insert(roomId, userIds);
        updateListening();
    }
    const qint64 allowerUserId = myUserId();
    sendEnabledEvent(m_server, allowerUserId, roomId, userIds, userIds);
    sendEnabledEvent(m_server, allowerUserId, roomId, removedUserIds, FlatSet<qint64>());
}

void RemoteControlAccessKeeper::disableRemoteControlForRoom(qint64 roomId)
{
    const auto it = m_remoteControlEnabledUserIdsByRoomId.find(roomId);
    if (it == m_remoteControlEnabledUserIdsByRoomId.end())
        return;
    // Sent before the erase, because the stored set is also the list of addressees.
    sendDisabled(roomId, it.value());
    m_remoteControlEnabledUserIdsByRoomId.erase(it);
    updateListening();
}

void RemoteControlAccessKeeper::disableRemoteControlForAllUsers()
{
    for (auto it = m_remoteControlEnabledUserIdsByRoomId.cbegin();
         it != m_remoteControlEnabledUserIdsByRoomId.cend(); ++it) {
        sendDisabled(it.key(), it.value());
    }
    m_remoteControlEnabledUserIdsByRoomId.clear();
    updateListening();
}

void RemoteControlAccessKeeper::onUserSessionCreated(UserSession* userSession)
{
    // A grant made later reaches the new session's connections by itself.
    if (m_remoteControlEnabledUserIdsByRoomId.isEmpty()
        || userSession->userSessionId() == m_userSessionId) {
        return;
    }
    // The id is copied because the session may be gone when the queued call runs; the lookup by id
    // then yields null. With this keeper as the context object, Qt drops the call if the keeper is
    // deleted first.
    const QByteArray userSessionId = userSession->userSessionId();
    QMetaObject::invokeMethod(
        this, [this, userSessionId] { handleUserSessionCreated(userSessionId); },
        Qt::QueuedConnection);
}

void RemoteControlAccessKeeper::onSessionAboutToBeDestroyed(UserSession* userSession)
{
    if (userSession->userSessionId() == m_userSessionId)
        disableRemoteControlForAllUsers();
}

qint64 RemoteControlAccessKeeper::myUserId() const
{
    const UserSession* session
        = m_server->userSessionPool()->findUserSessionByUserSessionId(m_userSessionId);
    return session ? session->userId() : -1;
}

void RemoteControlAccessKeeper::handleUserSessionCreated(const QByteArray& userSessionId)
{
    // Tested again, since the allowances may have been withdrawn between the signal and this turn.
    if (m_remoteControlEnabledUserIdsByRoomId.isEmpty() || userSessionId == m_userSessionId)
        return;
    const UserSession* session
        = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!session)
        return;
    const qint64 userId = session->userId();
    // The repeat goes to the user's connections, not to the new session alone, so his older
    // sessions may receive the same set once more.
    const TcpConnectionList connections = ConnectionSelector(m_server).connectionsByUserId(userId);
    const qint64 allowerUserId = myUserId();
    for (auto it = m_remoteControlEnabledUserIdsByRoomId.cbegin();
         it != m_remoteControlEnabledUserIdsByRoomId.cend(); ++it) {
        if (it.value().contains(userId)) {
            connections.sendToAll(client_server_protocol::RemoteControlEnabledEvent(
                allowerUserId, it.key(), it.value()));
        }
    }
}

void RemoteControlAccessKeeper::sendDisabled(qint64 roomId, const FlatSet<qint64>& userIds) const
{
    sendEnabledEvent(m_server, myUserId(), roomId, userIds, FlatSet<qint64>());
}
