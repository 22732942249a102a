#pragma once

#include "model/users_rooms/src/User.h"

#include <QList>

/// Users in the order given, repetitions and null users included; used to strip from users what
/// a requester may not see.
class UserList
{
public:
    UserList() = default;
    UserList(const QList<User>& users);

    const QList<User>& users() const { return m_users; }

    void clearPasswordHashesForAllUsers();
    /// Clears the personal details of every user whose id is not in the list.
    void clearPersonalDetailsForAllUsers(const QList<qint64>& userIds);
    QList<qint64> userIds() const;
    /// By display name, compared code unit by code unit (not by the locale).
    void sortByUserDisplayName();

private:
    QList<User> m_users;
};
