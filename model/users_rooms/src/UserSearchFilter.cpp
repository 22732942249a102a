/*
 * Ranks users by a typed phrase: distance scores one user, and filteredAndSortedBySearchPhrase
 * keeps the hits, sorts them by score and copies out the first maxCount.
 */
#include "model/users_rooms/src/UserSearchFilter.h"

#include <algorithm>
#include <utility>

qint64 UserSearchFilter::distance(const User& user, const QString& phrase)
{
    const qsizetype inUserName = user.userName().indexOf(phrase, 0, Qt::CaseInsensitive);
    // A hit in the user name wins even over an earlier one in the display name: positions 5 and 0
    // give 5.
    if (inUserName >= 0)
        return inUserName;
    return user.displayName().indexOf(phrase, 0, Qt::CaseInsensitive);
}

QList<User> UserSearchFilter::filteredAndSortedBySearchPhrase(
    const QList<User>& users, const QString& searchPhrase, qint64 maxCount)
{
    if (maxCount <= 0)
        return {};
    const QString phrase = searchPhrase.trimmed();
    // An empty phrase would be found at position 0 of every name and so match all users.
    if (phrase.isEmpty())
        return {};

    // Pairs of (index in users, position).
    QList<std::pair<qsizetype, qint64>> matches;
    for (qsizetype i = 0; i < users.size(); ++i) {
        const qint64 position = distance(users.at(i), phrase);
        if (position >= 0)
            matches.append({ i, position });
    }
    // Stable, so users with equal positions keep their order from the input list.
    std::stable_sort(matches.begin(), matches.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });

    QList<User> result;
    const qsizetype count = std::min<qint64>(maxCount, matches.size());
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(users.at(matches.at(i).first));
    return result;
}
