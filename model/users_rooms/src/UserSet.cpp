/*
 * Keeps users sorted by id with no id twice, and answers lookups and filters over that list.
 * Sorting and searching are left to EntitySetAlgorithms; the filters build new sets and leave this
 * one as it is.
 */
#include "model/users_rooms/src/UserSet.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QStringList>

UserSet::UserSet(const QList<User>& users)
    : m_users(users)
{
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&m_users);
}

void UserSet::insert(const User& user) { EntitySetAlgorithms::sortedInsert(&m_users, user); }

User UserSet::findByUserId(qint64 userId) const
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_users, userId);
    // Returned by value, so a change to the result reaches the set only through insert.
    return index < 0 ? User() : m_users.at(index);
}

void UserSet::removeByUserId(qint64 userId)
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_users, userId);
    // An unknown id is ignored.
    if (index >= 0)
        m_users.removeAt(index);
}

FlatSet<qint64> UserSet::userIds() const
{
    FlatSet<qint64> result;
    for (const User& user : m_users)
        result.insert(user.userId());
    return result;
}

UserSet UserSet::usersByUserIds(const FlatSet<qint64>& userIds) const
{
    UserSet result;
    for (const User& user : m_users) {
        // Appending past insert keeps the order, because users are taken front to back from a
        // sorted list. Ids without a user are skipped: users 1, 3, 5 asked for 3, 4 give 3.
        if (userIds.contains(user.userId()))
            result.m_users.append(user);
    }
    return result;
}

UserSet UserSet::usersByAdminRole(bool isAdmin) const
{
    UserSet result;
    for (const User& user : m_users) {
        if (user.isAdmin() == isAdmin)
            result.m_users.append(user);
    }
    return result;
}

QString UserSet::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + ToStringHelper::joinBounded(m_users, QLatin1String(", "),
            [](const User& user) { return QString::number(user.userId()); })
        + QLatin1Char(']');
}
