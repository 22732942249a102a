/*
 * Checks how users are matched against a search phrase and ranked. The distance is the position of
 * the phrase in the user name or, if it does not occur there, in the display name; -1 means no
 * match. The list search drops the users without a match, puts smaller distances first and cuts
 * the result to a maximum count.
 */
#include "model/users_rooms/src/UserSearchFilter.h"

#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// No nickname is set, so the display name used in the search comes from the first and last name.
User makeUser(qint64 id, const QString& userName, const QString& firstName = QString(),
    const QString& lastName = QString())
{
    UserProperties properties;
    properties.setFirstName(firstName);
    properties.setLastName(lastName);
    return User(id, userName, QString(), UserStatus::Active, false, properties, 0, 0);
}

QList<qint64> idsOf(const QList<User>& users)
{
    QList<qint64> ids;
    for (const User& user : users)
        ids.append(user.userId());
    return ids;
}

} // namespace

TEST(UserSearchFilterTest, Distance)
{
    const QString ann = QStringLiteral("ann");
    EXPECT_EQ(UserSearchFilter::distance(makeUser(1, QStringLiteral("anna")), ann), 0);
    EXPECT_EQ(
        UserSearchFilter::distance(makeUser(1, QStringLiteral("anna")), QStringLiteral("ANN")), 0);
    // In "joann" the phrase starts after "jo", at index 2.
    EXPECT_EQ(UserSearchFilter::distance(makeUser(2, QStringLiteral("joann")), ann), 2);
    EXPECT_EQ(
        UserSearchFilter::distance(
            makeUser(3, QStringLiteral("kim"), QStringLiteral("Ann"), QStringLiteral("Lee")), ann),
        0);
    // The phrase runs across the blank between the names, so it can match only in the joined
    // display name "Ann Lee".
    EXPECT_EQ(UserSearchFilter::distance(
                  makeUser(3, QStringLiteral("kim"), QStringLiteral("Ann"), QStringLiteral("Lee")),
                  QStringLiteral("ann lee")),
        0);
    // The user name wins even when the display name matches earlier.
    EXPECT_EQ(UserSearchFilter::distance(
                  makeUser(4, QStringLiteral("joe.ann"), QStringLiteral("Ann")), ann),
        4);
    // The user name contains "ann" and the display name "Bob Lee" contains "lee", but neither
    // holds the whole phrase. Words are not searched one by one.
    EXPECT_EQ(UserSearchFilter::distance(makeUser(5, QStringLiteral("ann.x"), QStringLiteral("Bob"),
                                             QStringLiteral("Lee")),
                  QStringLiteral("ann lee")),
        -1);
    EXPECT_EQ(UserSearchFilter::distance(makeUser(6, QStringLiteral("kim")), ann), -1);
    // Positions count UTF-16 code units: the surrogate pair before the match counts two.
    EXPECT_EQ(UserSearchFilter::distance(makeUser(7,
                                             QString::fromUtf8("\xf0\x9f\x98\x80"
                                                               "ann")),
                  ann),
        2);
    // Ignoring case also works beyond ASCII. The literals are split because b is a hexadecimal
    // digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(UserSearchFilter::distance(makeUser(8,
                                             QString::fromUtf8("\xc3\x9c"
                                                               "ber")),
                  QString::fromUtf8("\xc3\xbc"
                                    "b")),
        0);
}

TEST(UserSearchFilterTest, FilteredAndSorted)
{
    const QList<User> users { makeUser(1, QStringLiteral("joann")),
        makeUser(2, QStringLiteral("anna")),
        makeUser(3, QStringLiteral("kim"), QStringLiteral("Ann"), QStringLiteral("Lee")),
        makeUser(4, QStringLiteral("bob")) };
    // The blanks around the phrase are removed first; with them, none of these names would match.
    const QList<User> found
        = UserSearchFilter::filteredAndSortedBySearchPhrase(users, QStringLiteral(" ann "), 10);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(2).userId(), 1);
    // Users 2 and 3 both have distance 0. Their order is left open, so they are compared as a set,
    // while user 1 with distance 2 must come last.
    EXPECT_EQ(QSet<qint64>({ found.at(0).userId(), found.at(1).userId() }), QSet<qint64>({ 2, 3 }));

    EXPECT_TRUE(UserSearchFilter::filteredAndSortedBySearchPhrase(users, QStringLiteral("ann"), 0)
                    .isEmpty());
    EXPECT_TRUE(UserSearchFilter::filteredAndSortedBySearchPhrase(users, QStringLiteral("ann"), -1)
                    .isEmpty());
    // A blank phrase finds nobody instead of matching everyone at position 0.
    EXPECT_TRUE(UserSearchFilter::filteredAndSortedBySearchPhrase(users, QStringLiteral("   "), 10)
                    .isEmpty());
    EXPECT_EQ(idsOf(UserSearchFilter::filteredAndSortedBySearchPhrase(
                  users, QStringLiteral("ann lee"), 10)),
        (QList<qint64> { 3 }));
}

TEST(UserSearchFilterTest, KeepsTheBestMaxCount)
{
    QList<User> users;
    // Positions 14, 13, ..., 0 for ids 0 to 14.
    for (int i = 0; i < 15; ++i)
        users.append(makeUser(i, QString(14 - i, QLatin1Char('x')) + QStringLiteral("ann")));
    const QList<User> found
        = UserSearchFilter::filteredAndSortedBySearchPhrase(users, QStringLiteral("ann"), 10);
    ASSERT_EQ(found.size(), 10);
    // The best matches stand at the end of the input, so cutting to ten before sorting would
    // return ids 0 to 9. The right result has distances 0 to 9, which belong to ids 14 down to 5.
    EXPECT_EQ(idsOf(found), (QList<qint64> { 14, 13, 12, 11, 10, 9, 8, 7, 6, 5 }));
}
