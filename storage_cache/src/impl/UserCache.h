#pragma once

#include "model/users_rooms/src/UserSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/UserDao.h"

#include <QHash>
#include <QString>

#include <memory>

namespace storage_cache_impl {

/// The users of the cache, sorted by id, with an index from the exact user name (case-sensitive,
/// untrimmed, as the table compares it) to the id, and one from the normalised first e-mail
/// address to the ids of the users who have it, an empty address included.
class UserMap
{
public:
    /// A copy of the user, or the null user.
    User findUserByUserId(qint64 userId) const;
    /// A copy of the user under exactly that name, or the null user.
    User findUserByUserName(const QString& userName) const;
    /// A copy of the user of lowest id with that address, compared as the storage compares it,
    /// or the null user.
    User findUserByEmailAddress(const QString& emailAddress) const;
    UserSet allUsers() const { return m_users; }
    qsizetype size() const { return m_users.users().size(); }

    /// Adds the user or replaces the one of the same id; a renamed user leaves its old name and
    /// its old address.
    void insertUser(const User& user);
    void removeUser(qint64 userId);

private:
    void removeEmailAddressOf(const User& user);

    UserSet m_users;
    QHash<QString, qint64> m_userNameToUserId;
    QHash<QString, FlatSet<qint64>> m_emailAddressToUserIds;
};

/// The storage's user table, held whole in memory from its first use on. Writes go to the
/// storage first and reach the copy only once the storage has taken them, so a write that
/// raises leaves the copy as it was. Main thread only.
class UserCache : public UserDao
{
public:
    /// `userDao` stays owned by the storage, which outlives the cache.
    explicit UserCache(UserDao* userDao);
    ~UserCache() override;

    /// Never loads the table.
    qint64 nextUserId() override;
    void insertOrReplaceUser(const User& user) override;
    void deleteUserByUserId(qint64 userId) override;
    User findUserByUserId(qint64 userId) override;
    User findUserByUserName(const QString& userName) override;
    User findUserByEmailAddress(const QString& emailAddress) override;
    UserSet selectAllUsers() override;
    UserSet selectUsersByAdminRole(bool isAdmin) override;

    /// The loaded copy; the first call reads the whole table.
    UserMap* userMap();
    /// Drops the copy; the next use reads the table again.
    void clear();
    /// Never loads the table.
    QString toString() const;

private:
    UserDao* m_userDao;
    std::unique_ptr<UserMap> m_userMap;
};

} // namespace storage_cache_impl
