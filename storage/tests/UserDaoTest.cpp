/*
 * Tests the DAO that keeps users in the USER table: ids, lookups, replacing, deleting and what
 * happens to refused writes. Tests write through the DAO and read back through it or through plain
 * SQL, which also places rows with values such as an unknown status. A second fixture enforces
 * foreign keys and adds the picture DAO, whose rows refer to users. The last test uses a second
 * connection to show that writes reach the file only at the commit.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/EntityType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserPictureDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// Fills fields of several kinds (texts, a date, a list, a flag), so comparing the properties after
// a round trip through the blob covers more than one type.
UserProperties sampleProperties()
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Ada"));
    properties.setLastName(QStringLiteral("Lovelace"));
    properties.setDateOfBirth(QDate(1815, 12, 10));
    properties.setPhoneNumbers({ QStringLiteral("+44 1"), QStringLiteral("+44 2") });
    properties.setEmailAddress(QStringLiteral("ada@example.org"));
    properties.setIsUserFromDirectoryServer(true);
    return properties;
}

// The password comes from the name: "ada" gets the hash of "pw-ada". The creation time is fixed at
// 100, so by default a user was modified later, at 200.
User makeUser(qint64 userId, const QString& userName, bool isAdmin = false,
    UserStatus status = UserStatus::Active, qint64 lastModifiedUtcMillis = 200)
{
    return User(userId, userName, User::passwordHash(QStringLiteral("pw-") + userName), status,
        isAdmin, sampleProperties(), 100, lastModifiedUtcMillis);
}

// Keeps the order in which the set lists its users, so comparing with a list checks the order too.
QList<qint64> idsOf(const UserSet& users)
{
    QList<qint64> ids;
    for (const User& user : users.users()) {
        ids.append(user.userId());
    }
    return ids;
}

class UserDaoTest : public ::testing::Test
{
protected:
    explicit UserDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_dao(m_db.needs())
    { }

    // Reads the first column of the first row as a number; -1 means the query gave no row.
    qint64 scalar(const QString& sql)
    {
        SQLiteStatementWrapper select(sql, m_db.database());
        return select.nextRow() ? select.nextInt64() : -1;
    }

    // Declared before m_dao, because the DAO is built from what this database hands out.
    storage_test::DaoTestDatabase m_db;
    storage_impl::UserDaoImpl m_dao;
};

// The same user DAO with foreign keys enforced, so the reference from USER_PICTURE to USER takes
// effect.
class UserDaoWithForeignKeysTest : public UserDaoTest
{
protected:
    UserDaoWithForeignKeysTest()
        : UserDaoTest(true)
        , m_pictureDao(m_db.needs())
    { }

    storage_impl::UserPictureDaoImpl m_pictureDao;
};

TEST_F(UserDaoTest, SchemaAndIndexTextsAreExactAndSurviveASecondConstruction)
{
    // Building a second DAO on the same database must neither fail nor change the schema checked
    // below.
    storage_impl::UserDaoImpl again(m_db.needs());
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = 'USER' ORDER BY name"),
        m_db.database());
    // Each nextString call moves on to the next column, so the name has to be read before the SQL
    // text. The rows come in binary order, where upper case sorts before lower case; the automatic
    // index is therefore last.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("IDX_USER_IS_ADMIN"));
    EXPECT_EQ(
        select.nextString(), QStringLiteral("CREATE INDEX IDX_USER_IS_ADMIN ON USER(IS_ADMIN)"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("IDX_USER_USER_NAME"));
    EXPECT_EQ(
        select.nextString(), QStringLiteral("CREATE INDEX IDX_USER_USER_NAME ON USER(USER_NAME)"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("USER"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT "
                       "NULL, PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, "
                       "IS_ADMIN INTEGER NOT NULL, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER "
                       "NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
    // The automatic index of the UNIQUE constraint has no text of its own.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("sqlite_autoindex_USER_1"));
    EXPECT_TRUE(select.nextString().isNull());
    EXPECT_FALSE(select.nextRow());
}

// Users and rooms draw from separate counters: the room id taken in between is 1 and leaves no gap
// in the user ids. After user ids 1 to 3 the stored row holds 4, the next one to give out.
TEST_F(UserDaoTest, IdsComeFromTheUserCounterOnly)
{
    storage_impl::RoomDaoImpl roomDao(m_db.needs());
    EXPECT_EQ(m_dao.nextUserId(), 1);
    EXPECT_EQ(m_dao.nextUserId(), 2);
    EXPECT_EQ(roomDao.nextRoomId(), 1);
    EXPECT_EQ(m_dao.nextUserId(), 3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 1")), 4);
}

TEST_F(UserDaoTest, StoredUserReadsBackWholeByIdAndByExactName)
{
    const User user = makeUser(42, QStringLiteral("ada"), true, UserStatus::DeletionInProgress);
    m_dao.insertOrReplaceUser(user);

    EXPECT_EQ(m_dao.findUserByUserId(42), user);
    EXPECT_EQ(m_dao.findUserByUserName(QStringLiteral("ada")), user);
    // Hash and properties are compared on their own as well, so the test does not rest on what the
    // equality of users covers.
    EXPECT_EQ(m_dao.findUserByUserId(42).passwordHash(), user.passwordHash());
    EXPECT_EQ(m_dao.findUserByUserId(42).properties(), sampleProperties());

    // A user that is not found comes back as a null object, not as an exception. Names match
    // exactly: another case or a trailing blank finds nobody, and neither does a null name.
    EXPECT_TRUE(m_dao.findUserByUserId(43).isNull());
    EXPECT_TRUE(m_dao.findUserByUserName(QStringLiteral("Ada")).isNull());
    EXPECT_TRUE(m_dao.findUserByUserName(QStringLiteral("ada ")).isNull());
    EXPECT_TRUE(m_dao.findUserByUserName(QString()).isNull());
}

TEST_F(UserDaoTest, StoringTheSameIdAgainKeepsOneRowWithTheSecondValue)
{
    m_dao.insertOrReplaceUser(makeUser(5, QStringLiteral("first")));
    // Differs from the first user in every field but the id, so a column left out of the update
    // would show.
    const User second = User(5, QStringLiteral("second"), QStringLiteral("hash2"),
        UserStatus::Suspended, true, UserProperties(), 111, 999);
    m_dao.insertOrReplaceUser(second);

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM USER")), 1);
    EXPECT_EQ(m_dao.findUserByUserId(5), second);
    EXPECT_TRUE(m_dao.findUserByUserName(QStringLiteral("first")).isNull());
    // The old name is free again for another id.
    m_dao.insertOrReplaceUser(makeUser(6, QStringLiteral("first")));
    EXPECT_EQ(m_dao.findUserByUserName(QStringLiteral("first")).userId(), 6);
}

// Resolving the conflict by replacing, as SQLite's REPLACE does, would delete the row that owns
// the name. The write may therefore replace by id only and has to fail on a foreign name.
TEST_F(UserDaoTest, ANameHeldByAnotherIdIsRefusedAndBothUsersStay)
{
    const User owner = makeUser(1, QStringLiteral("taken"));
    const User other = makeUser(2, QStringLiteral("other"));
    m_dao.insertOrReplaceUser(owner);
    m_dao.insertOrReplaceUser(other);

    // A new id and an existing id both try to take the name.
    EXPECT_THROW(
        m_dao.insertOrReplaceUser(makeUser(3, QStringLiteral("taken"))), DataLayerException);
    EXPECT_THROW(
        m_dao.insertOrReplaceUser(makeUser(2, QStringLiteral("taken"), true)), DataLayerException);

    // These reads come before the pass ends, so they show that the refused statements changed
    // nothing, not what the file will hold.
    EXPECT_EQ(m_dao.findUserByUserId(1), owner);
    EXPECT_EQ(m_dao.findUserByUserId(2), other);
    EXPECT_TRUE(m_dao.findUserByUserId(3).isNull());
    EXPECT_EQ(idsOf(m_dao.selectAllUsers()), (QList<qint64> { 1, 2 }));
}

TEST_F(UserDaoTest, NullTextsAreStoredAsEmptyTexts)
{
    // Nothing here checks the null flag: the NOT NULL columns take empty texts.
    m_dao.insertOrReplaceUser(
        User(9, QString(), QString(), UserStatus::Active, false, UserProperties(), 0, 0));
    // The user found is not null although its name and hash are empty: a missing user and a user
    // with empty texts stay distinct.
    const User found = m_dao.findUserByUserId(9);
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.userName().isEmpty());
    EXPECT_TRUE(found.passwordHash().isEmpty());
    EXPECT_EQ(found.properties(), UserProperties());
}

TEST_F(UserDaoTest, SelectsAllInIdOrderAndByAdminFlag)
{
    // The ids go in as 30, 10, 20, so the ascending result cannot simply be the order of
    // insertion.
    m_dao.insertOrReplaceUser(makeUser(30, QStringLiteral("c"), true));
    m_dao.insertOrReplaceUser(makeUser(10, QStringLiteral("a"), false));
    m_dao.insertOrReplaceUser(makeUser(20, QStringLiteral("b"), true));
    // Any non-zero stored flag counts as an administrator.
    m_db.database()->exec(
        QStringLiteral("INSERT INTO USER VALUES (15, 'raw', 'h', 0, 5, NULL, 1, 2)"));

    EXPECT_EQ(idsOf(m_dao.selectAllUsers()), (QList<qint64> { 10, 15, 20, 30 }));
    // Row 15 has the flag 5, so a query for a flag equal to 1 would miss it.
    EXPECT_EQ(idsOf(m_dao.selectUsersByAdminRole(true)), (QList<qint64> { 15, 20, 30 }));
    EXPECT_EQ(idsOf(m_dao.selectUsersByAdminRole(false)), (QList<qint64> { 10 }));
    EXPECT_TRUE(m_dao.findUserByUserId(15).isAdmin());

    m_db.database()->exec(QStringLiteral("DELETE FROM USER"));
    EXPECT_TRUE(m_dao.selectAllUsers().users().isEmpty());
    EXPECT_TRUE(m_dao.selectUsersByAdminRole(true).users().isEmpty());
}

TEST_F(UserDaoTest, UnknownStoredStatusReadsAsSuspended)
{
    m_db.database()->exec(
        QStringLiteral("INSERT INTO USER VALUES (3, 'x', 'h', 9, 0, NULL, 1, 2)"));
    // Has to be in place before the lookup, since the message is logged while the row is read.
    test_support::LogCapture log;
    // The stored 9 matches no known status. It falls back to Suspended, so a damaged row does not
    // come back as an active user.
    EXPECT_EQ(m_dao.findUserByUserId(3).status(), UserStatus(UserStatus::Suspended));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
}

TEST_F(UserDaoTest, DeleteRemovesOnlyThatUserAndIgnoresAMissingOne)
{
    m_dao.insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    m_dao.insertOrReplaceUser(makeUser(2, QStringLiteral("b")));
    m_dao.deleteUserByUserId(1);
    // No user has this id: the delete touches no row and does not throw.
    m_dao.deleteUserByUserId(77);
    EXPECT_TRUE(m_dao.findUserByUserId(1).isNull());
    EXPECT_EQ(idsOf(m_dao.selectAllUsers()), (QList<qint64> { 2 }));
}

TEST_F(UserDaoWithForeignKeysTest, AUserWithAPictureCanBeRestoredButNotDeleted)
{
    m_dao.insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    m_pictureDao.insertOrReplaceUserPicture(
        UserPicture(1, QByteArray("png"), UserPictureProperties(), 1, 2));

    // Storing the same id again keeps the row that the picture refers to.
    const User renamed = makeUser(1, QStringLiteral("renamed"), true, UserStatus::Active, 300);
    m_dao.insertOrReplaceUser(renamed);
    EXPECT_EQ(m_dao.findUserByUserId(1), renamed);

    // The picture still refers to the row, so SQLite refuses the delete and both rows stay.
    EXPECT_THROW(m_dao.deleteUserByUserId(1), DataLayerException);
    EXPECT_EQ(m_dao.findUserByUserId(1), renamed);
    EXPECT_FALSE(m_pictureDao.findUserPictureByUserId(1).isNull());

    // The order matters: only after the picture is gone can the user be deleted.
    m_pictureDao.deleteUserPictureByUserId(1);
    m_dao.deleteUserByUserId(1);
    EXPECT_TRUE(m_dao.findUserByUserId(1).isNull());
}

TEST_F(UserDaoTest, WritesJoinThePassTransactionAndReachTheFileAtItsCommit)
{
    SQLiteDatabase other(m_db.filePath());
    // The statement lives only as long as one call, so no old read view is kept open and each call
    // sees the latest commit.
    const auto namesOnFile = [&other]() {
        QStringList names;
        SQLiteStatementWrapper select(
            QStringLiteral("SELECT USER_NAME FROM USER ORDER BY USER_ID"), &other);
        while (select.nextRow()) {
            names.append(select.nextString());
        }
        return names;
    };
    m_dao.insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    m_dao.insertOrReplaceUser(makeUser(2, QStringLiteral("b")));
    EXPECT_TRUE(namesOnFile().isEmpty());
    m_db.commit();
    EXPECT_EQ(namesOnFile(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    m_dao.deleteUserByUserId(1);
    // The delete waits for its commit as well: the other connection still finds both names.
    EXPECT_EQ(namesOnFile().size(), 2);
    m_db.commit();
    EXPECT_EQ(namesOnFile(), (QStringList { QStringLiteral("b") }));
}

} // namespace
