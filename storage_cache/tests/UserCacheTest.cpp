#include "storage_cache/src/impl/UserCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/UserSet.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using storage_cache_test::makeUser;

QList<qint64> idsOf(const UserSet& users)
{
    QList<qint64> ids;
    for (const User& user : users.users()) {
        ids.append(user.userId());
    }
    return ids;
}

class UserCacheTest : public ::testing::Test
{
protected:
    UserCacheTest()
        : m_cache(m_storage.storage()->userDao())
    { }

    UserDao* table() const { return m_storage.storage()->userDao(); }

    storage_cache_test::CacheTestStorage m_storage;
    storage_cache_impl::UserCache m_cache;
};

struct NameLookupCase
{
    const char* name;
    const char* userName;
    bool isFound;
};

void PrintTo(const NameLookupCase& value, std::ostream* os) { *os << value.name; }

class UserCacheNameLookupTest : public UserCacheTest,
                                public ::testing::WithParamInterface<NameLookupCase>
{
};

// The table compares names exactly; so must the copy.
TEST_P(UserCacheNameLookupTest, FindsOnlyTheExactName)
{
    m_cache.insertOrReplaceUser(makeUser(7, QStringLiteral("Ada")));
    const QString userName = QString::fromUtf8(GetParam().userName);

    const User found = m_cache.findUserByUserName(userName);
    EXPECT_EQ(!found.isNull(), GetParam().isFound);
    EXPECT_EQ(found.userId(), GetParam().isFound ? 7 : 0);
    EXPECT_EQ(found, table()->findUserByUserName(userName));
}

INSTANTIATE_TEST_SUITE_P(Names, UserCacheNameLookupTest,
    ::testing::Values(NameLookupCase { "Exact", "Ada", true },
        NameLookupCase { "LowerCase", "ada", false }, NameLookupCase { "UpperCase", "ADA", false },
        NameLookupCase { "LeadingBlank", " Ada", false },
        NameLookupCase { "TrailingBlank", "Ada ", false }, NameLookupCase { "Empty", "", false },
        NameLookupCase { "Prefix", "Ad", false }),
    [](const ::testing::TestParamInfo<NameLookupCase>& info) { return info.param.name; });

TEST_F(UserCacheTest, ARenamedUserIsFoundUnderItsNewNameOnly)
{
    m_cache.insertOrReplaceUser(makeUser(1, QStringLiteral("ada")));
    m_cache.insertOrReplaceUser(makeUser(2, QStringLiteral("bob")));
    m_cache.insertOrReplaceUser(makeUser(1, QStringLiteral("ada2")));

    EXPECT_TRUE(m_cache.findUserByUserName(QStringLiteral("ada")).isNull());
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("ada2")).userId(), 1);
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("bob")).userId(), 2);
    EXPECT_EQ(m_cache.userMap()->size(), 2);

    // The old name is free again and may go to another user.
    m_cache.insertOrReplaceUser(makeUser(3, QStringLiteral("ada")));
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("ada")).userId(), 3);
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("ada2")).userId(), 1);
}

TEST_F(UserCacheTest, ADeletedUserIsGoneUnderItsIdAndItsName)
{
    m_cache.insertOrReplaceUser(makeUser(1, QStringLiteral("ada")));
    m_cache.insertOrReplaceUser(makeUser(2, QStringLiteral("bob")));
    m_cache.deleteUserByUserId(1);

    EXPECT_TRUE(m_cache.findUserByUserId(1).isNull());
    EXPECT_TRUE(m_cache.findUserByUserName(QStringLiteral("ada")).isNull());
    EXPECT_EQ(idsOf(m_cache.selectAllUsers()), QList<qint64>({ 2 }));
    EXPECT_TRUE(table()->findUserByUserId(1).isNull());
}

TEST_F(UserCacheTest, ANameAnotherUserHoldsIsRefusedByTheTableAndChangesNothing)
{
    m_cache.insertOrReplaceUser(makeUser(1, QStringLiteral("ada")));
    m_cache.insertOrReplaceUser(makeUser(2, QStringLiteral("bob")));

    EXPECT_THROW(
        m_cache.insertOrReplaceUser(makeUser(2, QStringLiteral("ada"))), DataLayerException);
    EXPECT_THROW(
        m_cache.insertOrReplaceUser(makeUser(3, QStringLiteral("ada"))), DataLayerException);
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("ada")).userId(), 1);
    EXPECT_EQ(m_cache.findUserByUserName(QStringLiteral("bob")).userId(), 2);
    EXPECT_TRUE(m_cache.findUserByUserId(3).isNull());
}

TEST_F(UserCacheTest, SelectsByAdminRoleFromMemoryInIdOrder)
{
    table()->insertOrReplaceUser(makeUser(5, QStringLiteral("e"), true));
    table()->insertOrReplaceUser(makeUser(2, QStringLiteral("b")));
    table()->insertOrReplaceUser(makeUser(3, QStringLiteral("c"), true));

    EXPECT_EQ(idsOf(m_cache.selectUsersByAdminRole(true)), QList<qint64>({ 3, 5 }));
    EXPECT_EQ(idsOf(m_cache.selectUsersByAdminRole(false)), QList<qint64>({ 2 }));
    // Once loaded, a new administrator in the table is not seen: no read happens.
    table()->insertOrReplaceUser(makeUser(9, QStringLiteral("i"), true));
    EXPECT_EQ(idsOf(m_cache.selectUsersByAdminRole(true)), QList<qint64>({ 3, 5 }));
}

TEST_F(UserCacheTest, AdminSelectionOfATableWithoutAdministratorsIsEmpty)
{
    table()->insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    EXPECT_TRUE(m_cache.selectUsersByAdminRole(true).users().isEmpty());
    EXPECT_EQ(m_cache.toString(), QStringLiteral("UserCache[1]"));
}

TEST_F(UserCacheTest, NextUserIdGoesToTheTableWithoutLoadingIt)
{
    table()->insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    const qint64 first = m_cache.nextUserId();
    EXPECT_EQ(m_cache.nextUserId(), first + 1);
    EXPECT_EQ(m_cache.toString(), QStringLiteral("UserCache[0]"));
    EXPECT_EQ(table()->nextUserId(), first + 2);
}

TEST_F(UserCacheTest, ACallerChangingItsCopyOfTheSetLeavesTheCacheAlone)
{
    m_cache.insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    UserSet copy = m_cache.selectAllUsers();
    copy.insert(makeUser(2, QStringLiteral("b")));
    copy.removeByUserId(1);
    EXPECT_EQ(idsOf(m_cache.selectAllUsers()), QList<qint64>({ 1 }));
}

// The cache must answer every read as the table does after any sequence of writes through it,
// renames and refused names included.
User userWithAddresses(qint64 userId, const QStringList& emailAddresses)
{
    UserProperties properties;
    properties.setEmailAddresses(emailAddresses);
    return User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active, false,
        properties, 1, 1);
}

/// A write through the cache: a user stored with these addresses, or deleted when `isDeletion`.
struct EmailWrite
{
    qint64 userId;
    QStringList emailAddresses;
    bool isDeletion = false;
};

struct EmailLookupCase
{
    const char* name;
    QList<EmailWrite> writes;
    /// The address asked for and the id of the user expected, 0 for none.
    QList<std::pair<QString, qint64>> lookups;
};

void PrintTo(const EmailLookupCase& value, std::ostream* os) { *os << value.name; }

class UserCacheEmailLookupTest : public UserCacheTest,
                                 public ::testing::WithParamInterface<EmailLookupCase>
{
};

// The cache keeps its index through every write; the table, read row by row, must agree.
TEST_P(UserCacheEmailLookupTest, FindsTheLowestIdWithTheFirstAddressAsTheTableDoes)
{
    for (const EmailWrite& write : GetParam().writes) {
        if (write.isDeletion) {
            m_cache.deleteUserByUserId(write.userId);
        } else {
            m_cache.insertOrReplaceUser(userWithAddresses(write.userId, write.emailAddresses));
        }
    }
    for (const auto& [address, userId] : GetParam().lookups) {
        const User found = m_cache.findUserByEmailAddress(address);
        EXPECT_EQ(found.userId(), userId) << address.toStdString();
        EXPECT_EQ(found, table()->findUserByEmailAddress(address)) << address.toStdString();
        if (userId != 0) {
            EXPECT_EQ(found, table()->findUserByUserId(userId));
        }
    }
    // A cache loaded from the table afterwards builds the same index.
    m_cache.clear();
    for (const auto& [address, userId] : GetParam().lookups) {
        EXPECT_EQ(m_cache.findUserByEmailAddress(address).userId(), userId)
            << "reloaded " << address.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, UserCacheEmailLookupTest,
    ::testing::Values(EmailLookupCase { "CreatedCaseAndBlanksFolded",
                          { { 3, { QStringLiteral(" Anna@Example.org ") } } },
                          { { QStringLiteral("anna@example.org"), 3 },
                              { QStringLiteral("\tANNA@example.ORG\n"), 3 },
                              { QStringLiteral("anna@example.or"), 0 },
                              { QStringLiteral("an na@example.org"), 0 } } },
        EmailLookupCase { "OnlyTheFirstAddressCounts",
            { { 3, { QStringLiteral("anna@example.org"), QStringLiteral("second@example.org") } } },
            { { QStringLiteral("second@example.org"), 0 },
                { QStringLiteral("anna@example.org"), 3 } } },
        EmailLookupCase { "SharedAddressGivesTheLowestId",
            { { 5, { QStringLiteral("team@example.org") } },
                { 2, { QStringLiteral("TEAM@example.org") } },
                { 9, { QStringLiteral("team@example.org") } } },
            { { QStringLiteral("team@example.org"), 2 } } },
        EmailLookupCase { "UpdatedAddressLeavesTheOldOne",
            { { 3, { QStringLiteral("old@example.org") } },
                { 3, { QStringLiteral("new@example.org") } } },
            { { QStringLiteral("old@example.org"), 0 },
                { QStringLiteral("new@example.org"), 3 } } },
        EmailLookupCase { "UpdateWithTheSameAddressKeepsIt",
            { { 3, { QStringLiteral("anna@example.org") } },
                { 3, { QStringLiteral("Anna@example.org") } } },
            { { QStringLiteral("anna@example.org"), 3 } } },
        EmailLookupCase { "UpdateToAnotherUsersAddressJoinsIt",
            { { 3, { QStringLiteral("anna@example.org") } },
                { 4, { QStringLiteral("bert@example.org") } },
                { 2, { QStringLiteral("anna@example.org") } },
                { 2, { QStringLiteral("bert@example.org") } } },
            { { QStringLiteral("anna@example.org"), 3 },
                { QStringLiteral("bert@example.org"), 2 } } },
        EmailLookupCase { "DeletedUserIsGoneAndTheNextIdTakesOver",
            { { 2, { QStringLiteral("team@example.org") } },
                { 5, { QStringLiteral("team@example.org") } },
                { 7, { QStringLiteral("solo@example.org") } }, { 2, {}, true }, { 7, {}, true } },
            { { QStringLiteral("team@example.org"), 5 },
                { QStringLiteral("solo@example.org"), 0 } } },
        EmailLookupCase { "EmptyAddressMatchesUsersWithoutOne",
            { { 4, { QStringLiteral("anna@example.org") } }, { 6, {} },
                { 8, { QStringLiteral("  ") } } },
            { { QString(), 6 }, { QStringLiteral(" "), 6 } } },
        EmailLookupCase { "EmptyAddressAfterTheLastUserWithoutOneGoes",
            { { 6, {} }, { 6, { QStringLiteral("anna@example.org") } } },
            { { QString(), 0 }, { QStringLiteral("anna@example.org"), 6 } } }),
    [](const ::testing::TestParamInfo<EmailLookupCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(UserCacheTest, AnswersEveryReadAsTheTableDoesAfterARandomSequenceOfWrites)
{
    std::mt19937 random(20240611);
    const QStringList names = { QStringLiteral("ada"), QStringLiteral("Ada"), QStringLiteral("bob"),
        QStringLiteral("bob "), QStringLiteral("cyd"), QStringLiteral("dee") };
    for (int step = 0; step < 300; ++step) {
        const qint64 userId = 1 + qint64(random() % 6);
        const QString& name = names.at(int(random() % names.size()));
        switch (random() % 3) {
        case 0:
        case 1:
            try {
                m_cache.insertOrReplaceUser(makeUser(userId, name, random() % 2 == 0));
            } catch (const DataLayerException&) {
                // A name another id holds; the copy must not have changed either.
            }
            break;
        default:
            m_cache.deleteUserByUserId(userId);
            break;
        }
        ASSERT_EQ(m_cache.selectAllUsers().users(), table()->selectAllUsers().users())
            << "step " << step;
        for (const QString& lookup : names) {
            ASSERT_EQ(m_cache.findUserByUserName(lookup), table()->findUserByUserName(lookup))
                << "step " << step << " name " << lookup.toStdString();
        }
        for (qint64 id = 0; id <= 7; ++id) {
            ASSERT_EQ(m_cache.findUserByUserId(id), table()->findUserByUserId(id));
        }
        for (bool isAdmin : { true, false }) {
            ASSERT_EQ(m_cache.selectUsersByAdminRole(isAdmin).users(),
                table()->selectUsersByAdminRole(isAdmin).users());
        }
    }
}

} // namespace
