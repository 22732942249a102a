/*
 * Answers membership queries from a bundle loaded on first use, and derives from it the users who
 * share a room with a given user. Each write goes to the DAO, then to the bundle, then drops the
 * memo, and last calls the handler if a membership came or went. The memo is computed from the
 * bundle, so whatever changes or drops the bundle must clear the memo as well.
 */
#include "storage_cache/src/impl/UserToRoomRelationCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/UserToRoomRelationBundle.h"

namespace storage_cache_impl {

UserToRoomRelationCache::UserToRoomRelationCache(UserToRoomRelationDao* userToRoomRelationDao)
    : m_userToRoomRelationDao(userToRoomRelationDao)
{ }

UserToRoomRelationCache::~UserToRoomRelationCache() { clear(); }

void UserToRoomRelationCache::insertOrReplaceUserToRoomRelation(const UserToRoomRelation& relation)
{
    m_userToRoomRelationDao->insertOrReplaceUserToRoomRelation(relation);
    // Must be read before bundle(), which loads the table and would make this true every time.
    const bool wasLoaded = m_bundlePtr != nullptr;
    UserToRoomRelationBundle* loaded = bundle();
    // A table read only now already holds the row, so whether it is new cannot be told.
    const bool added = !wasLoaded
        || loaded->all().findByUserIdAndRoomId(relation.userId(), relation.roomId()).isNull();
    // Comes after the look-up above, which would otherwise find the row just inserted and never
    // report an addition.
    loaded->insert(relation);
    // One write affects other users' entries too: when user 5 joins a room with users 2 and 3, the
    // results for all three change.
    m_userIdsByMutualRoomsMemo.clear();
    // Calling an empty std::function throws, hence the test. The handler runs last, so queries it
    // makes to this cache see the new state.
    if (added && m_userToRoomRelationAddedOrRemovedHandler) {
        m_userToRoomRelationAddedOrRemovedHandler(relation.userId());
    }
}

void UserToRoomRelationCache::deleteUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    m_userToRoomRelationDao->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    const bool wasLoaded = m_bundlePtr != nullptr;
    UserToRoomRelationBundle* loaded = bundle();
    // A table read only now no longer holds the row, so whether there was one cannot be told.
    const bool removed
        = !wasLoaded || !loaded->all().findByUserIdAndRoomId(userId, roomId).isNull();
    // The look-up for the removed row has to precede this, or it would find nothing.
    loaded->removeByUserIdAndRoomId(userId, roomId);
    m_userIdsByMutualRoomsMemo.clear();
    if (removed && m_userToRoomRelationAddedOrRemovedHandler) {
        m_userToRoomRelationAddedOrRemovedHandler(userId);
    }
}

void UserToRoomRelationCache::setUserToRoomRelationAddedOrRemovedHandler(
    std::function<void(qint64 userId)> handler)
{
    m_userToRoomRelationAddedOrRemovedHandler = std::move(handler);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByUserId(qint64 userId)
{
    return bundle()->selectByUserId(userId);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByRoomId(qint64 roomId)
{
    return bundle()->selectByRoomId(roomId);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByRoomIds(
    const FlatSet<qint64>& roomIds)
{
    return bundle()->selectByRoomIds(roomIds);
}

UserToRoomRelationSet UserToRoomRelationCache::selectAllUserToRoomRelations()
{
    return bundle()->all();
}

UserToRoomRelation UserToRoomRelationCache::findUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    return bundle()->all().findByUserIdAndRoomId(userId, roomId);
}

FlatSet<qint64> UserToRoomRelationCache::userIdsByMutualRooms(qint64 userId)
{
    const auto memo = m_userIdsByMutualRoomsMemo.constFind(userId);
    if (memo != m_userIdsByMutualRoomsMemo.cend()) {
        return memo.value();
    }
    UserToRoomRelationBundle* loaded = bundle();
    // From the user to their rooms, then to everyone in those rooms. With users 1 and 2 in room 10
    // and users 2 and 3 in room 20, user 2 gives rooms 10 and 20 and so users 1, 2 and 3.
    const FlatSet<qint64> roomIds = loaded->selectByUserId(userId).roomIds();
    FlatSet<qint64> userIds = loaded->selectByRoomIds(roomIds).userIds();
    // A user with a membership is already in the result through their own row; one without gets a
    // set of just their own id.
    if (userIds.isEmpty()) {
        userIds.insert(userId);
    }
    m_userIdsByMutualRoomsMemo.insert(userId, userIds);
    return userIds;
}

UserToRoomRelationBundle* UserToRoomRelationCache::bundle()
{
    if (!m_bundlePtr) {
        m_bundlePtr = std::make_unique<UserToRoomRelationBundle>(
            m_userToRoomRelationDao->selectAllUserToRoomRelations());
    }
    return m_bundlePtr.get();
}

void UserToRoomRelationCache::clear()
{
    // Both go together, since a surviving memo would keep answering from the dropped copy. The
    // handler stays registered.
    m_bundlePtr.reset();
    m_userIdsByMutualRoomsMemo.clear();
}

QString UserToRoomRelationCache::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Tests the pointer directly, as bundle() would load the table.
    if (m_bundlePtr) {
        helper.append(QStringLiteral("m_bundlePtr->toString()"), m_bundlePtr->toString());
    }
    return helper.toString();
}

} // namespace storage_cache_impl
