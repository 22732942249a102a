/*
 * Answers look-ups of users by id, name and e-mail address from memory instead of querying the
 * table each time. Reads go through userMap(), which loads the table on first use; writes go to
 * the DAO and then into the same map. The two indexes hold ids, not users, so a look-up by name or
 * address first yields an id and then the user from m_users. The set and both indexes must
 * therefore change together, which insertUser() and removeUser() see to.
 */
#include "storage_cache/src/impl/UserCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/User.h"

namespace storage_cache_impl {

User UserMap::findUserByUserId(qint64 userId) const { return m_users.findByUserId(userId); }

User UserMap::findUserByUserName(const QString& userName) const
{
    const auto it = m_userNameToUserId.constFind(userName);
    if (it == m_userNameToUserId.cend()) {
        return User();
    }
    return m_users.findByUserId(it.value());
}

User UserMap::findUserByEmailAddress(const QString& emailAddress) const
{
    const auto it
        = m_emailAddressToUserIds.constFind(UserDao::normalizedEmailAddress(emailAddress));
    // Dereferencing begin() of an empty set would be undefined, hence the second test.
    if (it == m_emailAddressToUserIds.cend() || it->isEmpty()) {
        return User();
    }
    // The ids are in ascending order: if users 4 and 9 share the address, user 4 is returned.
    return m_users.findByUserId(*it->begin());
}

void UserMap::insertUser(const User& user)
{
    // The old state must be read before m_users.insert() replaces it, as it holds the keys to take
    // out of the indexes. If user 7 is renamed from "ann" to "bob", "ann" is erased here and "bob"
    // is added below.
    const User previous = m_users.findByUserId(user.userId());
    if (!previous.isNull()) {
        removeEmailAddressOf(previous);
        const auto it = m_userNameToUserId.find(previous.userName());
        // The storage refuses a name that another id holds, so the entry under the previous
        // name is this user's own; the check keeps another user's entry if that ever changes.
        if (it != m_userNameToUserId.end() && it.value() == user.userId()) {
            m_userNameToUserId.erase(it);
        }
    }
    m_users.insert(user);
    m_userNameToUserId.insert(user.userName(), user.userId());
    // operator[] creates an empty set for an address not seen before.
    m_emailAddressToUserIds[UserDao::normalizedEmailAddress(user.properties().emailAddress())]
        .insert(user.userId());
}

void UserMap::removeUser(qint64 userId)
{
    const User previous = m_users.findByUserId(userId);
    if (previous.isNull()) {
        return;
    }
    m_users.removeByUserId(userId);
    removeEmailAddressOf(previous);
    // Every cached user has exactly one entry, under its own name, so one probe finds it
    // without walking the whole index.
    const auto it = m_userNameToUserId.find(previous.userName());
    if (it != m_userNameToUserId.end() && it.value() == userId) {
        m_userNameToUserId.erase(it);
    }
}

void UserMap::removeEmailAddressOf(const User& user)
{
    const auto it = m_emailAddressToUserIds.find(
        UserDao::normalizedEmailAddress(user.properties().emailAddress()));
    if (it == m_emailAddressToUserIds.end()) {
        return;
    }
    it->remove(user.userId());
    // Emptied sets are erased so that abandoned addresses don't pile up in the index.
    if (it->isEmpty()) {
        m_emailAddressToUserIds.erase(it);
    }
}

UserCache::UserCache(UserDao* userDao)
    : m_userDao(userDao)
{ }

UserCache::~UserCache() { clear(); }

qint64 UserCache::nextUserId() { return m_userDao->nextUserId(); }

void UserCache::insertOrReplaceUser(const User& user)
{
    m_userDao->insertOrReplaceUser(user);
    // If the map isn't loaded yet, this call reads a table that already holds the user, and the
    // insert merely replaces it with the same data.
    userMap()->insertUser(user);
}

void UserCache::deleteUserByUserId(qint64 userId)
{
    m_userDao->deleteUserByUserId(userId);
    userMap()->removeUser(userId);
}

User UserCache::findUserByUserId(qint64 userId) { return userMap()->findUserByUserId(userId); }

User UserCache::findUserByUserName(const QString& userName)
{
    return userMap()->findUserByUserName(userName);
}

User UserCache::findUserByEmailAddress(const QString& emailAddress)
{
    return userMap()->findUserByEmailAddress(emailAddress);
}

UserSet UserCache::selectAllUsers() { return userMap()->allUsers(); }

UserSet UserCache::selectUsersByAdminRole(bool isAdmin)
{
    return userMap()->allUsers().usersByAdminRole(isAdmin);
}

UserMap* UserCache::userMap()
{
    if (!m_userMap) {
        const UserSet users = m_userDao->selectAllUsers();
        // Filled in a local first: if an insert throws, m_userMap stays null and the next call
        // loads afresh instead of using half a table.
        auto userMap = std::make_unique<UserMap>();
        for (const User& user : users.users()) {
            userMap->insertUser(user);
        }
        m_userMap = std::move(userMap);
    }
    // The pointer is valid until clear() or destruction.
    return m_userMap.get();
}

void UserCache::clear() { m_userMap.reset(); }

QString UserCache::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + QString::number(m_userMap ? m_userMap->size() : 0) + QLatin1Char(']');
}

} // namespace storage_cache_impl
