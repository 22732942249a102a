/*
 * Works on its own list of users and rewrites entries in place. A User has no setters, so each
 * clearing method builds a replacement from the old one's fields. The clearing methods keep the
 * number and order of the entries; only sortByUserDisplayName moves them.
 */
#include "model/users_rooms/src/UserList.h"

#include <algorithm>

UserList::UserList(const QList<User>& users)
    : m_users(users)
{ }

void UserList::clearPasswordHashesForAllUsers()
{
    for (User& user : m_users) {
        // The full constructor marks its result as not null, so a null user has to be replaced by
        // a null one here.
        if (user.isNull()) {
            user = User();
            continue;
        }
        user = User(user.userId(), user.userName(), QString(QLatin1String("")), user.status(),
            user.isAdmin(), user.properties(), user.createdUtcMillis(),
            user.lastModifiedUtcMillis());
    }
}

void UserList::clearPersonalDetailsForAllUsers(const QList<qint64>& userIds)
{
    for (User& user : m_users) {
        // This test comes first, so a user with a listed id stays untouched, and so does a
        // default-built null user when 0 is listed.
        if (userIds.contains(user.userId()))
            continue;
        if (user.isNull()) {
            user = User();
            continue;
        }
        UserProperties properties = user.properties();
        properties.setTitle(QString());
        properties.setFirstName(QString());
        properties.setMiddleName(QString());
        properties.setLastName(QString());
        properties.setNickname(QString());
        properties.setDateOfBirth(QDate());
        properties.setJobTitle(QString());
        properties.setJobDepartment(QString());
        properties.setJobDescription(QString());
        properties.setPhoneNumbers(QStringList());
        properties.setSocialProfileUrls(QStringList());
        properties.setPostalAddresses(QStringList());
        // This leaves a list with one empty address, not an empty list. The personal global
        // permissions and the two flags are not reset and pass into the new user.
        properties.setEmailAddress(QString());
        user = User(user.userId(), user.userName(), user.passwordHash(), user.status(),
            user.isAdmin(), properties, user.createdUtcMillis(), user.lastModifiedUtcMillis());
    }
}

QList<qint64> UserList::userIds() const
{
    QList<qint64> result;
    result.reserve(m_users.size());
    for (const User& user : m_users)
        result.append(user.userId());
    return result;
}

void UserList::sortByUserDisplayName()
{
    // Each display name is computed once; QString's operator< compares UTF-16 code units.
    QList<std::pair<QString, User>> keyed;
    keyed.reserve(m_users.size());
    for (const User& user : m_users)
        keyed.append({ user.displayName(), user });
    // "Zoe" sorts before "adam" because Z is 0x5A and a is 0x61. std::sort is not stable, so users
    // with equal display names may change their relative order.
    std::sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        m_users[i] = keyed.at(i).second;
}
