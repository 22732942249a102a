/*
 * Checks how session snapshots are kept in an SQLite test database: the schema text, the stored
 * form of ids, inserts and deletes, and the reading of rows whose id text is malformed. The base
 * fixture holds the database and the DAOs that work on it. Tests write through the DAO or by raw
 * SQL, and read through the other side where the stored form matters. Foreign keys are off in the
 * base fixture, so its tests store snapshots without a user row; a derived fixture turns them on.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserSessionSnapshotDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

UserSessionSnapshotProperties sampleSessionProperties()
{
    return UserSessionSnapshotProperties(ClientType::Android, QStringLiteral("device-token"),
        QStringLiteral("voip-token"), QByteArray(32, '\x5a'), true,
        UserPushNotificationOptions(false, FlatSet<qint8> { 2, 7 }));
}

UserSessionSnapshot makeSnapshot(
    const QByteArray& sessionId, qint64 userId = 1, qint64 lastAccessed = 1000)
{
    return UserSessionSnapshot(sessionId, userId, sampleSessionProperties(), lastAccessed);
}

// Every byte value once, zeros and bytes above 0x7f included: 32 bytes like a real session id.
QByteArray sessionIdBytes(char seed)
{
    // Steps of 8 over 32 bytes cover 256 values, so no byte repeats even when the sum wraps. Seed
    // 0x00 gives 00, 08 up to f8; seed 0x83 gives 83, 8b up to fb, then goes on with 03 up to 7b.
    QByteArray id;
    for (int i = 0; i < 32; ++i) {
        id.append(static_cast<char>(seed + i * 8));
    }
    return id;
}

// Sorts the ids, so the comparisons do not depend on the order in which the DAO lists the rows.
// Expected lists must therefore be written in ascending byte order.
QList<QByteArray> idsOf(const QList<UserSessionSnapshot>& snapshots)
{
    QList<QByteArray> ids;
    for (const UserSessionSnapshot& snapshot : snapshots) {
        ids.append(snapshot.userSessionId());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class UserSessionSnapshotDaoTest : public ::testing::Test
{
protected:
    // With `foreignKeys` false a snapshot may name a user that was never stored, as the ids 1, 2,
    // 5 and 7 in these tests do.
    explicit UserSessionSnapshotDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_userDao(m_db.needs())
        , m_dao(m_db.needs())
    { }

    // Must stay the first member: members are built in declaration order, and both DAOs are built
    // from what this database hands out.
    storage_test::DaoTestDatabase m_db;
    storage_impl::UserDaoImpl m_userDao;
    storage_impl::UserSessionSnapshotDaoImpl m_dao;
};

class UserSessionSnapshotDaoWithForeignKeysTest : public UserSessionSnapshotDaoTest
{
protected:
    UserSessionSnapshotDaoWithForeignKeysTest()
        : UserSessionSnapshotDaoTest(true)
    { }
};

TEST_F(UserSessionSnapshotDaoTest, SchemaTextIsExactWithoutIndexesAndSurvivesASecondConstruction)
{
    // The fixture has already built one DAO on this database, so this one meets a table that
    // exists and must leave it as it is.
    storage_impl::UserSessionSnapshotDaoImpl again(m_db.needs());
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = "
                       "'USER_SESSION_SNAPSHOT' ORDER BY name"),
        m_db.database());
    // Names sort by byte value, so the upper-case table name comes before the lower-case
    // `sqlite_autoindex` name. Each `nextString()` takes the next column of the row: first the
    // name, then the SQL text.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("USER_SESSION_SNAPSHOT"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE USER_SESSION_SNAPSHOT (USER_SESSION_ID TEXT PRIMARY KEY, "
                       "USER_ID INTEGER NOT NULL, PROPERTIES BLOB NOT NULL, "
                       "LAST_ACCESSED_BY_CLIENT_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY "
                       "(USER_ID) REFERENCES USER (USER_ID))"));
    // The automatic index of the text primary key has no text of its own.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("sqlite_autoindex_USER_SESSION_SNAPSHOT_1"));
    EXPECT_TRUE(select.nextString().isNull());
    // A third row would mean an index or trigger that the schema is not meant to have.
    EXPECT_FALSE(select.nextRow());
}

TEST_F(UserSessionSnapshotDaoTest, IdIsStoredAsLowerCaseHexBlobAndReadsBackAsBytes)
{
    // Three bytes would not do here as a typical id, but two are enough to show a leading zero
    // digit, a letter digit and a byte above 0x7f: 0a ff.
    m_dao.insertUserSessionSnapshot(makeSnapshot(QByteArray::fromHex("0aff"), 7, 1234));

    SQLiteStatementWrapper raw(
        QStringLiteral(
            "SELECT USER_SESSION_ID, typeof(USER_SESSION_ID) FROM USER_SESSION_SNAPSHOT"),
        m_db.database());
    ASSERT_TRUE(raw.nextRow());
    // The column is declared TEXT, yet SQLite's text affinity leaves a blob a blob. The type
    // matters for lookups, because SQLite never treats a blob and a text as equal, even with the
    // same bytes.
    EXPECT_EQ(raw.nextString(), QStringLiteral("0aff"));
    EXPECT_EQ(raw.nextString(), QStringLiteral("blob"));

    const QList<UserSessionSnapshot> all = m_dao.allUserSessionSnapshots();
    ASSERT_EQ(all.size(), 1);
    EXPECT_FALSE(all.at(0).isNull());
    EXPECT_EQ(all.at(0).userSessionId(), QByteArray::fromHex("0aff"));
    EXPECT_EQ(all.at(0).userId(), 7);
    EXPECT_EQ(all.at(0).properties(), sampleSessionProperties());
    EXPECT_EQ(all.at(0).lastAccessedByClientUtcMillis(), 1234);
}

TEST_F(UserSessionSnapshotDaoTest, FullSizeIdsOfSeveralSessionsOfOneUserRoundTrip)
{
    // The two ids start with 00 and 83, so the expected list below is already in the order that
    // `idsOf` gives.
    const QByteArray first = sessionIdBytes('\x00');
    const QByteArray second = sessionIdBytes('\x83');
    m_dao.insertUserSessionSnapshot(makeSnapshot(first, 1));
    m_dao.insertUserSessionSnapshot(makeSnapshot(second, 1));
    EXPECT_EQ(idsOf(m_dao.allUserSessionSnapshots()), (QList<QByteArray> { first, second }));
}

TEST_F(UserSessionSnapshotDaoTest, ASecondInsertOfOneIdFailsUntilTheOldRowIsDeleted)
{
    const QByteArray id = sessionIdBytes('\x11');
    m_dao.insertUserSessionSnapshot(makeSnapshot(id, 1, 10));
    // The insert does not replace: the primary key refuses the second row. The different user id
    // and time show below which of the two rows is in the table.
    EXPECT_THROW(m_dao.insertUserSessionSnapshot(makeSnapshot(id, 2, 20)), DataLayerException);
    QList<UserSessionSnapshot> all = m_dao.allUserSessionSnapshots();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0).userId(), 1);

    m_dao.deleteUserSessionSnapshotByUserSessionId(id);
    m_dao.insertUserSessionSnapshot(makeSnapshot(id, 2, 20));
    all = m_dao.allUserSessionSnapshots();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0).userId(), 2);
    EXPECT_EQ(all.at(0).lastAccessedByClientUtcMillis(), 20);
}

TEST_F(UserSessionSnapshotDaoTest, DeletesOneByIdOrAll)
{
    EXPECT_TRUE(m_dao.allUserSessionSnapshots().isEmpty());
    const QByteArray a = QByteArray::fromHex("0a");
    const QByteArray b = QByteArray::fromHex("0b");
    m_dao.insertUserSessionSnapshot(makeSnapshot(a));
    m_dao.insertUserSessionSnapshot(makeSnapshot(b));

    // Unknown ids, the empty id and an id that is a prefix of a stored one change nothing.
    m_dao.deleteUserSessionSnapshotByUserSessionId(QByteArray::fromHex("0c"));
    // An empty id must not act as a wildcard that removes every row.
    m_dao.deleteUserSessionSnapshotByUserSessionId(QByteArray());
    // Here the stored 0a is a prefix of the given 0a00. A comparison that stopped at the shorter
    // length, or at the zero byte, would delete the wrong row.
    m_dao.deleteUserSessionSnapshotByUserSessionId(QByteArray::fromHex("0a00"));
    EXPECT_EQ(idsOf(m_dao.allUserSessionSnapshots()), (QList<QByteArray> { a, b }));

    m_dao.deleteUserSessionSnapshotByUserSessionId(a);
    EXPECT_EQ(idsOf(m_dao.allUserSessionSnapshots()), (QList<QByteArray> { b }));

    m_dao.deleteAllUserSessionSnapshots();
    EXPECT_TRUE(m_dao.allUserSessionSnapshots().isEmpty());
    // Clearing a table that is already empty must not throw.
    m_dao.deleteAllUserSessionSnapshots();
}

// One row written by raw SQL and what reading it must give. The value goes into the statement as
// it stands, so it carries its own quotes.
struct StoredIdCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* insertedValue; // an SQL literal, as an older writer may have left it
    QByteArray expectedId;
    bool logsParseFailure;
};

class UserSessionSnapshotStoredIdTest : public UserSessionSnapshotDaoTest,
                                        public ::testing::WithParamInterface<StoredIdCase>
{
};

TEST_P(UserSessionSnapshotStoredIdTest, ReadsTheRowWhateverTheIdText)
{
    const StoredIdCase& c = GetParam();
    // Raw SQL is needed because the DAO writes ids as lower-case hex blobs and could not produce
    // these text values. The other columns are user id 5, an empty properties blob and the access
    // time 77.
    m_db.database()->exec(QStringLiteral("INSERT INTO USER_SESSION_SNAPSHOT VALUES (")
        + QString::fromUtf8(c.insertedValue) + QStringLiteral(", 5, X'', 77)"));
    // Starts after the insert, so only messages from the reading are counted.
    test_support::LogCapture log;
    const QList<UserSessionSnapshot> all = m_dao.allUserSessionSnapshots();

    // The row is never skipped: only its id may be lost.
    ASSERT_EQ(all.size(), 1);
    EXPECT_FALSE(all.at(0).isNull());
    EXPECT_EQ(all.at(0).userSessionId(), c.expectedId);
    EXPECT_EQ(all.at(0).userId(), 5);
    EXPECT_EQ(all.at(0).lastAccessedByClientUtcMillis(), 77);
    // Counts by the start of the message: exactly one for an id that cannot be parsed, none for
    // one that can.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot parse userSessionIdHex:")),
        c.logsParseFailure ? 1 : 0);
    // Whatever the id text holds, it is a credential and never reaches the log.
    const QString idText = QString::fromUtf8(c.insertedValue).remove(QLatin1Char('\''));
    // The empty case leaves an empty string, which every text contains, so the search would fail
    // on any logged line.
    if (idText.size() > 2) {
        for (const QString& text : log.texts()) {
            EXPECT_FALSE(text.contains(idText)) << text.toStdString();
        }
    }
}

// The malformed rows must lose the whole id, not part of it. `QByteArray::fromHex` skips
// characters that are not hex digits, so on its own it would turn 'zz11' into the byte 11.
// Upper-case digits are valid and give the same bytes as lower-case ones; an empty text is an
// empty id, not a parse failure.
INSTANTIATE_TEST_SUITE_P(Rows, UserSessionSnapshotStoredIdTest,
    ::testing::Values(StoredIdCase { "OddDigitCount", "'0affe'", QByteArray(), true },
        StoredIdCase { "NoHexDigits", "'zz11'", QByteArray(), true },
        StoredIdCase { "SignInsideAPair", "'+1ab'", QByteArray(), true },
        StoredIdCase { "SecretLookingOddText", "'deadbeefcafebabe1'", QByteArray(), true },
        StoredIdCase { "UpperCaseTextValue", "'0AFF'", QByteArray::fromHex("0aff"), false },
        StoredIdCase { "EmptyText", "''", QByteArray(), false }),
    [](const ::testing::TestParamInfo<StoredIdCase>& info) { return info.param.name; });

TEST_F(UserSessionSnapshotDaoWithForeignKeysTest, ASnapshotNeedsAStoredUserAndKeepsItAlive)
{
    // User 3 does not exist yet, so the foreign key refuses the row and the table stays empty.
    EXPECT_THROW(
        m_dao.insertUserSessionSnapshot(makeSnapshot(QByteArray("s"), 3)), DataLayerException);
    EXPECT_TRUE(m_dao.allUserSessionSnapshots().isEmpty());

    m_userDao.insertOrReplaceUser(User(3, QStringLiteral("u"), QStringLiteral("h"),
        UserStatus::Active, false, UserProperties(), 1, 1));
    m_dao.insertUserSessionSnapshot(makeSnapshot(QByteArray("s"), 3));
    // The user cannot be deleted while a snapshot refers to it: the deletion raises an error and
    // does not cascade to the snapshot.
    EXPECT_THROW(m_userDao.deleteUserByUserId(3), DataLayerException);
    EXPECT_FALSE(m_userDao.findUserByUserId(3).isNull());

    // The snapshots must go first; only then does the foreign key let the user go.
    m_dao.deleteAllUserSessionSnapshots();
    m_userDao.deleteUserByUserId(3);
    EXPECT_TRUE(m_userDao.findUserByUserId(3).isNull());
}

} // namespace
