/*
 * Saves user sessions in the storage's snapshot table and hands them back. The table can be
 * emptied into a list, rewritten from a list, or changed one session at a time. Both ways of
 * writing skip a session whose user is no longer stored.
 */
#include "engine/src/impl/UserSessionSnapshotEngineImpl.h"

#include "engine/src/Engine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "storage/src/Storage.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserSessionSnapshotDao.h"

namespace engine_impl {

UserSessionSnapshotEngineImpl::UserSessionSnapshotEngineImpl(Storage* storage, Engine* engine)
    : UserSessionSnapshotEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

// Reading also clears the table, so the returned list is the only copy: a caller who wants the
// sessions kept must write them back.
QList<UserSessionSnapshot> UserSessionSnapshotEngineImpl::takeAllUserSessionSnapshots()
{
    UserSessionSnapshotDao* dao = m_storage->userSessionSnapshotDao();
    const QList<UserSessionSnapshot> snapshots = dao->allUserSessionSnapshots();
    dao->deleteAllUserSessionSnapshots();
    return snapshots;
}

// Replaces the whole table, so stored sessions missing from the list are gone afterwards, and an
// empty list leaves the table empty.
void UserSessionSnapshotEngineImpl::syncUserSessionSnapshots(
    const QList<UserSessionSnapshot>& userSessionSnapshots)
{
    UserSessionSnapshotDao* dao = m_storage->userSessionSnapshotDao();
    dao->deleteAllUserSessionSnapshots();
    for (const UserSessionSnapshot& snapshot : userSessionSnapshots) {
        // A user deleted since the session was made takes the session with him.
        if (isUserStored(snapshot.userId()))
            dao->insertUserSessionSnapshot(snapshot);
    }
}

void UserSessionSnapshotEngineImpl::setUserSessionSnapshot(
    const UserSessionSnapshot& userSessionSnapshot)
{
    UserSessionSnapshotDao* dao = m_storage->userSessionSnapshotDao();
    // The table's insert does not replace, so the old snapshot of the session goes first.
    dao->deleteUserSessionSnapshotByUserSessionId(userSessionSnapshot.userSessionId());
    // The check comes after the delete, so a session of an unknown user ends up with no snapshot
    // at all, not with its old one.
    if (isUserStored(userSessionSnapshot.userId()))
        dao->insertUserSessionSnapshot(userSessionSnapshot);
}

void UserSessionSnapshotEngineImpl::deleteUserSessionSnapshotByUserSessionId(
    const QByteArray& userSessionId)
{
    m_storage->userSessionSnapshotDao()->deleteUserSessionSnapshotByUserSessionId(userSessionId);
}

bool UserSessionSnapshotEngineImpl::isUserStored(qint64 userId) const
{
    return !m_storage->userDao()->findUserByUserId(userId).isNull();
}

} // namespace engine_impl
