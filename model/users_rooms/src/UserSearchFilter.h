#pragma once

#include "model/users_rooms/src/User.h"

#include <QList>
#include <QString>

/// Finds users by a typed phrase in their names and ranks them by how early it occurs.
class UserSearchFilter
{
public:
    UserSearchFilter() = delete;

    /// Position of the phrase in the user name, else in the display name (both case-insensitive,
    /// in UTF-16 code units), else -1.
    static qint64 distance(const User& user, const QString& phrase);
    /// At most `maxCount` users that contain the trimmed phrase, the earliest matches first.
    static QList<User> filteredAndSortedBySearchPhrase(
        const QList<User>& users, const QString& searchPhrase, qint64 maxCount);
};
