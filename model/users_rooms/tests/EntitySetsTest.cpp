/*
 * Checks the sorted-list algorithms on a small struct, then the user containers on users from
 * makeUser(). The set tests expect ascending ids with one user per id, while the list tests expect
 * the given order, repeated users and null users to be kept. The clearing tests compare results
 * with freshly made users, so makeUser() must give equal users for equal arguments.
 */
#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "model/users_rooms/src/UserList.h"
#include "model/users_rooms/src/UserSet.h"

#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// Only the id serves as key. The tag tells two items of the same id apart and so shows whether an
// insert replaced the old one.
struct Item
{
    qint64 id;
    int tag;
};

// Passed to the algorithms as their last argument; the user containers are tested without naming a
// key.
struct ItemKey
{
    qint64 operator()(const Item& item) const { return item.id; }
};

QList<qint64> idsOf(const QList<Item>& items)
{
    QList<qint64> ids;
    for (const Item& item : items)
        ids.append(item.id);
    return ids;
}

// Fills in a first name, a phone number, two email addresses and a date of birth, so that the
// clearing tests can see them go. The nickname stays null unless a name is given. The user name
// follows from the id, "user1" for 1.
User makeUser(qint64 id, const QString& name = QString(), bool isAdmin = false,
    const QString& passwordHash = QStringLiteral("h"), qint64 modified = 2)
{
    UserProperties properties;
    properties.setNickname(name);
    properties.setFirstName(QStringLiteral("First"));
    properties.setPhoneNumbers({ QStringLiteral("555") });
    properties.setEmailAddresses({ QStringLiteral("a@x.org"), QStringLiteral("b@x.org") });
    properties.setDateOfBirth(QDate(1990, 1, 1));
    properties.setPersonalGlobalPermissions(GlobalPermissions::allDenied());
    properties.setIsUserFromDirectoryServer(true);
    return User(id, QStringLiteral("user%1").arg(id), passwordHash, UserStatus::Active, isAdmin,
        properties, 1, modified);
}

QList<qint64> idsOf(const UserSet& set)
{
    QList<qint64> ids;
    for (const User& user : set.users())
        ids.append(user.userId());
    return ids;
}

} // namespace

TEST(EntitySetAlgorithmsTest, SortsAndKeepsOneEntityPerKey)
{
    // Id 3 occurs three times, not side by side and with different tags. Only ids are compared
    // below, so this test does not settle which of the three is kept.
    QList<Item> items { { 3, 0 }, { 1, 0 }, { 3, 1 }, { -5, 0 }, { 0, 0 }, { 2, 0 }, { 3, 2 } };
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&items, ItemKey());
    EXPECT_EQ(idsOf(items), (QList<qint64> { -5, 0, 1, 2, 3 }));

    QList<Item> empty;
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&empty, ItemKey());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(EntitySetAlgorithmsTest, SortedInsertAppendsPlacesAndReplaces)
{
    QList<Item> items;
    // Ascending ids go to the end one after the other; 4 and -1 below then need a place in the
    // middle and at the front.
    for (qint64 id : { 1, 3, 5 })
        EntitySetAlgorithms::sortedInsert(&items, Item { id, 0 }, ItemKey());
    EXPECT_EQ(idsOf(items), (QList<qint64> { 1, 3, 5 }));

    EntitySetAlgorithms::sortedInsert(&items, Item { 4, 0 }, ItemKey());
    EntitySetAlgorithms::sortedInsert(&items, Item { -1, 0 }, ItemKey());
    EXPECT_EQ(idsOf(items), (QList<qint64> { -1, 1, 3, 4, 5 }));

    // Replacing the last, a middle and the first entity never grows the list.
    EntitySetAlgorithms::sortedInsert(&items, Item { 5, 7 }, ItemKey());
    EntitySetAlgorithms::sortedInsert(&items, Item { 3, 8 }, ItemKey());
    EntitySetAlgorithms::sortedInsert(&items, Item { -1, 9 }, ItemKey());
    EXPECT_EQ(idsOf(items), (QList<qint64> { -1, 1, 3, 4, 5 }));
    // The new tags prove that the items were replaced and not just left alone: 5 is at index 4, 3
    // at index 2 and -1 at index 0.
    EXPECT_EQ(items.at(4).tag, 7);
    EXPECT_EQ(items.at(2).tag, 8);
    EXPECT_EQ(items.at(0).tag, 9);
}

TEST(UserSetTest, BuildsInIdOrderWithOneUserPerId)
{
    // Unsorted input with id 3 twice and a negative id, which must sort before the positive ones.
    const UserSet set(
        QList<User> { makeUser(3), makeUser(1), makeUser(3), makeUser(2), makeUser(-4) });
    EXPECT_EQ(idsOf(set), (QList<qint64> { -4, 1, 2, 3 }));
    EXPECT_EQ(set.userIds(), (FlatSet<qint64> { -4, 1, 2, 3 }));
    EXPECT_TRUE(UserSet().users().isEmpty());
}

TEST(UserSetTest, InsertReplacesEveryField)
{
    UserSet set;
    set.insert(makeUser(1));
    set.insert(makeUser(5));
    set.insert(makeUser(9));
    set.insert(makeUser(3));
    EXPECT_EQ(idsOf(set), (QList<qint64> { 1, 3, 5, 9 }));

    // Differs from the stored user 5 in nickname, admin role, password hash and modification time.
    // The empty hash must overwrite "h" and not be taken as "keep the old one".
    const User replacement = makeUser(5, QStringLiteral("new"), true, QString(), 99);
    set.insert(replacement);
    EXPECT_EQ(set.users().size(), 4);
    EXPECT_EQ(set.findByUserId(5), replacement);
    EXPECT_TRUE(set.findByUserId(5).passwordHash().isEmpty());
}

TEST(UserSetTest, FindRemoveAndFilters)
{
    UserSet set(QList<User> { makeUser(1), makeUser(2, QString(), true), makeUser(3) });
    // An id that is not in the set gives a null user, so callers have to test isNull() before
    // using the result.
    EXPECT_TRUE(set.findByUserId(4).isNull());
    EXPECT_EQ(set.findByUserId(2).userId(), 2);

    // Removing an absent id leaves the set as it is.
    set.removeByUserId(4);
    EXPECT_EQ(set.users().size(), 3);
    // The unknown id 8 is skipped without a placeholder, and the result is again in ascending
    // order.
    EXPECT_EQ(idsOf(set.usersByUserIds(FlatSet<qint64> { 3, 1, 8 })), (QList<qint64> { 1, 3 }));
    EXPECT_TRUE(set.usersByUserIds(FlatSet<qint64>()).users().isEmpty());
    EXPECT_TRUE(set.usersByUserIds(FlatSet<qint64> { 7, 8 }).users().isEmpty());
    EXPECT_EQ(idsOf(set.usersByAdminRole(true)), (QList<qint64> { 2 }));
    EXPECT_EQ(idsOf(set.usersByAdminRole(false)), (QList<qint64> { 1, 3 }));

    set.removeByUserId(2);
    EXPECT_EQ(idsOf(set), (QList<qint64> { 1, 3 }));
    EXPECT_TRUE(set.usersByAdminRole(true).users().isEmpty());
}

TEST(UserSetTest, LogFormShowsIdsOnly)
{
    // Ids appear in set order, not in the order given. Names and password hashes stay out of the
    // log text.
    EXPECT_EQ(UserSet(QList<User> { makeUser(9), makeUser(5) }).toString(),
        QStringLiteral("QString UserSet[5, 9]"));
    EXPECT_EQ(UserSet().toString(), QStringLiteral("QString UserSet[]"));
}

TEST(UserListTest, KeepsOrderAndRepetitions)
{
    // A default-constructed user is kept in the list and reports the id 0.
    const UserList list(QList<User> { makeUser(3), makeUser(1), makeUser(3), User() });
    EXPECT_EQ(list.userIds(), (QList<qint64> { 3, 1, 3, 0 }));
}

TEST(UserListTest, ClearPasswordHashes)
{
    UserList list(QList<User> { makeUser(1), User(), makeUser(2) });
    list.clearPasswordHashesForAllUsers();
    ASSERT_EQ(list.users().size(), 3);
    // The null user must come through unchanged, still equal to User().
    EXPECT_EQ(list.users().at(1), User());
    // Positions 0 and 2 hold the real users. Apart from the hash, the compared fields must match a
    // fresh user of the same id; the modification time in particular must not move.
    for (int i : { 0, 2 }) {
        const User& user = list.users().at(i);
        const User original = makeUser(user.userId());
        EXPECT_FALSE(user.isNull());
        EXPECT_TRUE(user.passwordHash().isEmpty());
        EXPECT_EQ(user.userName(), original.userName());
        EXPECT_EQ(user.properties(), original.properties());
        EXPECT_EQ(user.lastModifiedUtcMillis(), original.lastModifiedUtcMillis());
    }
}

TEST(UserListTest, ClearPersonalDetailsOfOthers)
{
    UserList list(QList<User> {
        makeUser(1, QStringLiteral("one")), makeUser(2, QStringLiteral("two")), User() });
    // The argument names the users whose details are kept, not those to be cleared.
    list.clearPersonalDetailsForAllUsers({ 2 });
    EXPECT_EQ(list.users().at(1), makeUser(2, QStringLiteral("two")));
    EXPECT_EQ(list.users().at(2), User());

    const User& cleared = list.users().at(0);
    const UserProperties& p = cleared.properties();
    EXPECT_TRUE(p.nickname().isNull());
    EXPECT_TRUE(p.firstName().isNull());
    EXPECT_TRUE(p.dateOfBirth().isNull());
    EXPECT_TRUE(p.phoneNumbers().isEmpty());
    // The two addresses become a list with one empty string, not an empty list, so code that tests
    // isEmpty() on the list would still see an entry.
    EXPECT_EQ(p.emailAddresses(), QStringList { QString() });
    // Permissions, the directory flag, the password hash and the user name survive this call;
    // removing the hash takes clearPasswordHashesForAllUsers().
    EXPECT_EQ(p.personalGlobalPermissions(), GlobalPermissions::allDenied());
    EXPECT_TRUE(p.isUserFromDirectoryServer());
    EXPECT_EQ(cleared.passwordHash(), QStringLiteral("h"));
    EXPECT_EQ(cleared.userName(), QStringLiteral("user1"));

    UserList all(QList<User> { makeUser(1), makeUser(2) });
    // With no id to keep, everyone is cleared.
    all.clearPersonalDetailsForAllUsers({});
    for (const User& user : all.users())
        EXPECT_EQ(user.properties().emailAddresses(), QStringList { QString() });
}

TEST(UserListTest, SortByDisplayNameComparesCodeUnits)
{
    UserList list(
        QList<User> { makeUser(1, QStringLiteral("bob")), makeUser(2, QStringLiteral("Zed")),
            makeUser(3, QStringLiteral("anna")), makeUser(4, QStringLiteral("Anna")) });
    // Capital letters have lower code units than small ones (A 65, Z 90, a 97, b 98), so the
    // result is Anna, Zed, anna, bob, which are the ids 4, 2, 3, 1. A comparison that ignored case
    // would put Zed last.
    list.sortByUserDisplayName();
    EXPECT_EQ(list.userIds(), (QList<qint64> { 4, 2, 3, 1 }));
}
