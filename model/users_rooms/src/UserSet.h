#pragma once

#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "model/users_rooms/src/User.h"
#include "serialization/src/FlatSet.h"

#include <QList>
#include <QString>

template <> struct EntitySetAlgorithms::PrimaryKey<User>
{
    qint64 operator()(const User& user) const { return user.userId(); }
};

/// Users in ascending order of id, at most one per id.
class UserSet
{
public:
    UserSet() = default;
    UserSet(const QList<User>& users);

    const QList<User>& users() const { return m_users; }

    /// Inserts the user, or replaces the stored user of the same id whole.
    void insert(const User& user);
    /// The user with that id, or the null user.
    User findByUserId(qint64 userId) const;
    void removeByUserId(qint64 userId);
    FlatSet<qint64> userIds() const;
    UserSet usersByUserIds(const FlatSet<qint64>& userIds) const;
    UserSet usersByAdminRole(bool isAdmin) const;
    /// Only the ids are printed, never the users' fields.
    QString toString() const;

private:
    QList<User> m_users;
};
