/*
 * Manages which users belong to which rooms, over the storage's relation table, and emits an event
 * for each relation created, updated or deleted. Deletions work out whom to notify before any row
 * goes, because the answer comes from those same rows. The lookups read the storage on each call,
 * as nothing is cached here.
 */
#include "engine/src/impl/UserToRoomRelationEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/Storage.h"
#include "storage/src/UserToRoomRelationDao.h"

#include <QtDebug>

namespace engine_impl {

UserToRoomRelationEngineImpl::UserToRoomRelationEngineImpl(Storage* storage, Engine* engine)
    : UserToRoomRelationEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

// The DAO call would replace an existing row, so the lookup is what keeps a create from
// overwriting a relation, for example its moderator flag. A duplicate is logged and emits no
// event.
void UserToRoomRelationEngineImpl::createUserToRoomRelation(const UserToRoomRelation& relation)
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    if (!dao->findUserToRoomRelationByUserIdAndRoomId(relation.userId(), relation.roomId())
             .isNull()) {
        qCritical() << "UserToRoomRelation already exists";
        return;
    }
    dao->insertOrReplaceUserToRoomRelation(relation);
    const UserToRoomRelationCreatedEngineEvent event(relation.userId(), relation.roomId());
    emit engineEvent(event);
}

// The reverse of the create check: without it, the same DAO call would insert a missing relation
// and report it as an update.
void UserToRoomRelationEngineImpl::updateUserToRoomRelation(const UserToRoomRelation& relation)
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    if (dao->findUserToRoomRelationByUserIdAndRoomId(relation.userId(), relation.roomId())
            .isNull()) {
        qCritical() << EngineError::msgUserToRoomRelationNotFound(
            relation.userId(), relation.roomId());
        return;
    }
    dao->insertOrReplaceUserToRoomRelation(relation);
    const UserToRoomRelationUpdatedEngineEvent event(relation.userId(), relation.roomId());
    emit engineEvent(event);
}

// Removes the user from each of his rooms, with one event per room. A user without relations gives
// no event and no error.
void UserToRoomRelationEngineImpl::deleteUserToRoomRelationsByUserId(qint64 userId)
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    // Must come before the first delete, since mutual rooms are found through the user's own rows.
    // The same set goes with each event: if user 1 shares room 10 with user 2 and room 20 with
    // user 3, both 2 and 3 are named in the events for both rooms.
    const FlatSet<qint64> usersToNotify
        = m_engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId);
    const UserToRoomRelationSet relations = dao->selectUserToRoomRelationsByUserId(userId);
    for (const UserToRoomRelation& relation : relations.relations()) {
        dao->deleteUserToRoomRelationByUserIdAndRoomId(userId, relation.roomId());
        const UserToRoomRelationDeletedEngineEvent event(userId, relation.roomId(), usersToNotify);
        emit engineEvent(event);
    }
}

// Empties a room, with one event per former member; a room without members emits none.
void UserToRoomRelationEngineImpl::deleteUserToRoomRelationsByRoomId(qint64 roomId)
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    const UserToRoomRelationSet relations = dao->selectUserToRoomRelationsByRoomId(roomId);
    // Taken from the rows read before the loop, so each event names the full former membership.
    // For a room with members 1, 2 and 3, the third event still names 1 and 2, whose rows are
    // already gone.
    const FlatSet<qint64> members = relations.userIds();
    for (const UserToRoomRelation& relation : relations.relations()) {
        dao->deleteUserToRoomRelationByUserIdAndRoomId(relation.userId(), roomId);
        const UserToRoomRelationDeletedEngineEvent event(relation.userId(), roomId, members);
        emit engineEvent(event);
    }
}

// Unlike the two bulk deletions, which pass quietly over having nothing to delete, this logs an
// error for a missing relation and emits nothing.
void UserToRoomRelationEngineImpl::deleteUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    if (dao->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull()) {
        qCritical() << EngineError::msgUserToRoomRelationNotFound(userId, roomId);
        return;
    }
    // Asked before the delete, or the members of this room could drop out of the answer. It covers
    // all the user's rooms, not just `roomId`.
    const FlatSet<qint64> usersToNotify
        = m_engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId);
    dao->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    const UserToRoomRelationDeletedEngineEvent event(userId, roomId, usersToNotify);
    emit engineEvent(event);
}

FlatSet<qint64> UserToRoomRelationEngineImpl::roomIdsByUserId(qint64 userId) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId).roomIds();
}

FlatSet<qint64> UserToRoomRelationEngineImpl::userIdsByRoomId(qint64 roomId) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
}

// For user 7 the store's answer {7} becomes an empty set if he has no relations and stays {7} if
// he sits alone in a room. `UserEngineImpl::usersToNotifyAboutUserEvent` relies on this
// distinction. The second query runs only for an answer of exactly one id.
FlatSet<qint64> UserToRoomRelationEngineImpl::userIdsByMutualRooms(qint64 userId) const
{
    UserToRoomRelationDao* dao = m_storage->userToRoomRelationDao();
    const FlatSet<qint64> userIds = dao->userIdsByMutualRooms(userId);
    // The store answers a user without rooms with that user alone, the same answer as for a
    // user alone in a room; only the user's memberships tell the two apart. Such a user shares
    // no room with anybody, himself included.
    if (userIds.size() == 1 && dao->selectUserToRoomRelationsByUserId(userId).isEmpty())
        return FlatSet<qint64>();
    return userIds;
}

// A missing relation comes back as a null relation, which callers must test with `isNull()`.
UserToRoomRelation UserToRoomRelationEngineImpl::findUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId) const
{
    return m_storage->userToRoomRelationDao()->findUserToRoomRelationByUserIdAndRoomId(
        userId, roomId);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::userToRoomRelationsByRoomIds(
    const FlatSet<qint64>& roomIds) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomIds(roomIds);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::userToRoomRelationsByUserId(qint64 userId) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::userToRoomRelationsByRoomId(qint64 roomId) const
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId);
}

// Loads all relations of the room and filters them here by the moderator flag in their properties;
// a room without moderators gives an empty set.
FlatSet<qint64> UserToRoomRelationEngineImpl::moderatorUserIdsByRoomId(qint64 roomId) const
{
    FlatSet<qint64> moderatorUserIds;
    const UserToRoomRelationSet relations
        = m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId);
    for (const UserToRoomRelation& relation : relations.relations()) {
        if (relation.properties().isModerator())
            moderatorUserIds.insert(relation.userId());
    }
    return moderatorUserIds;
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::allUserToRoomRelations() const
{
    return m_storage->userToRoomRelationDao()->selectAllUserToRoomRelations();
}

} // namespace engine_impl
