#include "storage_cache/src/impl/UserCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "model/src/UserSet.h"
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
