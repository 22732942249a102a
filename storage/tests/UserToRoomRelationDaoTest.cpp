/*
 * Checks how room memberships are kept in an SQLite test database: the schema, access by user and
 * room pair, selections by user, by room and by sets of rooms, the search for users who share a
 * room, and the progress log of a full read. The base fixture leaves foreign keys off, so pairs
 * can be stored without their users and rooms. A derived fixture turns them on and adds the user
 * and room DAOs that supply those rows. Results are mostly reduced to plain pairs, and their order
 * is part of what is checked.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserToRoomRelationDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Pair = std::pair<qint64, qint64>;

// Differs from the default properties, so a test can tell a replaced row from the one stored
// before it.
UserToRoomRelationProperties moderatorProperties()
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(true);
    properties.setIsPinned(true);
    return properties;
}

UserToRoomRelation membership(
    qint64 userId, qint64 roomId, const UserToRoomRelationProperties& properties = {})
{
    return UserToRoomRelation(userId, roomId, properties);
}

// Keeps the order of the set and does not sort, so comparisons with an expected list also check
// the order.
QList<Pair> pairsOf(const UserToRoomRelationSet& relations)
{
    QList<Pair> pairs;
    for (const UserToRoomRelation& relation : relations.relations()) {
        pairs.append({ relation.userId(), relation.roomId() });
    }
    return pairs;
}

class UserToRoomRelationDaoTest : public ::testing::Test
{
protected:
    explicit UserToRoomRelationDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_dao(m_db.needs())
    { }

    // Stores the pairs one by one in the given order, with default properties. A repeated pair
    // would replace the earlier one rather than fail.
    void store(const QList<Pair>& pairs)
    {
        for (const Pair& pair : pairs) {
            m_dao.insertOrReplaceUserToRoomRelation(membership(pair.first, pair.second));
        }
    }

    // Must be declared before the DAO, which is built from what this database hands out.
    storage_test::DaoTestDatabase m_db;
    storage_impl::UserToRoomRelationDaoImpl m_dao;
};

class UserToRoomRelationDaoWithForeignKeysTest : public UserToRoomRelationDaoTest
{
protected:
    // The base part is built first, so the membership DAO exists before the user and room DAOs.
    // SQLite allows this: a foreign key may name a table that is not there yet, and the parent is
    // needed only once rows are written.
    UserToRoomRelationDaoWithForeignKeysTest()
        : UserToRoomRelationDaoTest(true)
        , m_userDao(m_db.needs())
        , m_roomDao(m_db.needs())
    { }

    storage_impl::UserDaoImpl m_userDao;
    storage_impl::RoomDaoImpl m_roomDao;
};

TEST_F(UserToRoomRelationDaoTest, SchemaAndIndexTextsAreExactAndSurviveASecondConstruction)
{
    // A second DAO on the same database must accept the existing table and indexes and leave their
    // texts unchanged.
    storage_impl::UserToRoomRelationDaoImpl again(m_db.needs());
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = "
                       "'USER_TO_ROOM_RELATION' ORDER BY name"),
        m_db.database());
    // Rows come in byte order of their names: the `IDX_` names, then `USER_`, then the lower-case
    // `sqlite_` name.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("IDX_USER_TO_ROOM_RELATION_ROOM_ID"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE INDEX IDX_USER_TO_ROOM_RELATION_ROOM_ID ON "
                       "USER_TO_ROOM_RELATION(ROOM_ID)"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("IDX_USER_TO_ROOM_RELATION_USER_ID"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE INDEX IDX_USER_TO_ROOM_RELATION_USER_ID ON "
                       "USER_TO_ROOM_RELATION(USER_ID)"));
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("USER_TO_ROOM_RELATION"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
                       "INTEGER NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), "
                       "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) "
                       "REFERENCES ROOM (ROOM_ID))"));
    // The automatic index of the composite primary key has no text of its own.
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("sqlite_autoindex_USER_TO_ROOM_RELATION_1"));
    EXPECT_TRUE(select.nextString().isNull());
    EXPECT_FALSE(select.nextRow());
}

TEST_F(UserToRoomRelationDaoTest, StoresFindsReplacesAndDeletesByPair)
{
    // A pair that is not stored gives a null relation, not an exception.
    EXPECT_TRUE(m_dao.findUserToRoomRelationByUserIdAndRoomId(1, 2).isNull());
    EXPECT_EQ(m_dao.count(), 0);

    m_dao.insertOrReplaceUserToRoomRelation(membership(1, 2));
    m_dao.insertOrReplaceUserToRoomRelation(membership(2, 1));
    // The same pair as the first insert, so it replaces that row: three writes leave two rows.
    m_dao.insertOrReplaceUserToRoomRelation(membership(1, 2, moderatorProperties()));
    EXPECT_EQ(m_dao.count(), 2);

    const UserToRoomRelation found = m_dao.findUserToRoomRelationByUserIdAndRoomId(1, 2);
    EXPECT_EQ(found, membership(1, 2, moderatorProperties()));
    // Compares the properties on their own, so the check holds whatever the equality of relations
    // covers.
    EXPECT_EQ(found.properties(), moderatorProperties());
    // The pair is ordered: (2, 1) is another membership, (1, 1) none.
    EXPECT_EQ(m_dao.findUserToRoomRelationByUserIdAndRoomId(2, 1), membership(2, 1));
    EXPECT_TRUE(m_dao.findUserToRoomRelationByUserIdAndRoomId(1, 1).isNull());

    // The pair (2, 2) is not stored, though user 2 and room 2 each appear in a stored pair.
    // Deleting it must do nothing, which shows that both columns have to match.
    m_dao.deleteUserToRoomRelationByUserIdAndRoomId(2, 2);
    m_dao.deleteUserToRoomRelationByUserIdAndRoomId(1, 2);
    EXPECT_TRUE(m_dao.findUserToRoomRelationByUserIdAndRoomId(1, 2).isNull());
    EXPECT_EQ(pairsOf(m_dao.selectAllUserToRoomRelations()), (QList<Pair> { { 2, 1 } }));
}

TEST_F(UserToRoomRelationDaoTest, ANullPropertyBlobReadsAsDefaultProperties)
{
    // Written by raw SQL to be sure of a NULL in the column, which the schema allows for the
    // properties.
    m_db.database()->exec(QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION VALUES (4, 5, NULL)"));
    const UserToRoomRelation found = m_dao.findUserToRoomRelationByUserIdAndRoomId(4, 5);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.properties(), UserToRoomRelationProperties());
}

TEST_F(UserToRoomRelationDaoTest, SelectsByUserByRoomAndByRoomSets)
{
    // The pairs are out of order on purpose, and one has negative ids, so the sorted results below
    // cannot come from the order of insertion.
    store({ { 3, 5 }, { 1, 5 }, { 2, 9 }, { 1, 2 }, { 3, 2 }, { 4, 7 }, { -1, -6 } });

    EXPECT_EQ(
        pairsOf(m_dao.selectUserToRoomRelationsByUserId(1)), (QList<Pair> { { 1, 2 }, { 1, 5 } }));
    EXPECT_EQ(
        pairsOf(m_dao.selectUserToRoomRelationsByRoomId(5)), (QList<Pair> { { 1, 5 }, { 3, 5 } }));
    EXPECT_TRUE(m_dao.selectUserToRoomRelationsByUserId(8).isEmpty());
    EXPECT_TRUE(m_dao.selectUserToRoomRelationsByRoomId(8).isEmpty());

    // An empty set of rooms selects nothing; it does not mean all rooms.
    EXPECT_TRUE(m_dao.selectUserToRoomRelationsByRoomIds(FlatSet<qint64> {}).isEmpty());
    // Ordered by user first and then by room, so the rows of rooms 2 and 5 alternate instead of
    // being grouped by room.
    EXPECT_EQ(pairsOf(m_dao.selectUserToRoomRelationsByRoomIds(FlatSet<qint64> { 2, 5 })),
        (QList<Pair> { { 1, 2 }, { 1, 5 }, { 3, 2 }, { 3, 5 } }));
    // Room 8 has no members and adds nothing, while room -6 is still found.
    EXPECT_EQ(pairsOf(m_dao.selectUserToRoomRelationsByRoomIds(FlatSet<qint64> { -6, 8 })),
        (QList<Pair> { { -1, -6 } }));

    EXPECT_EQ(pairsOf(m_dao.selectAllUserToRoomRelations()),
        (QList<Pair> { { -1, -6 }, { 1, 2 }, { 1, 5 }, { 2, 9 }, { 3, 2 }, { 3, 5 }, { 4, 7 } }));
}

// The memberships to store, the user to ask about and the user ids that must come back.
struct MutualRoomsCase
{
    const char* name;
    QList<Pair> memberships;
    qint64 userId;
    FlatSet<qint64> expected;
};

class UserIdsByMutualRoomsTest : public UserToRoomRelationDaoTest,
                                 public ::testing::WithParamInterface<MutualRoomsCase>
{
};

TEST_P(UserIdsByMutualRoomsTest, GivesTheUserAndEveryoneSharingARoom)
{
    store(GetParam().memberships);
    // Compares the underlying lists, so an id given twice would fail the test.
    EXPECT_EQ(m_dao.userIdsByMutualRooms(GetParam().userId).list(), GetParam().expected.list());
}

// The user is part of the result even when the table is empty. In `UnionOverRoomsEachOnce` user 7
// is in rooms 1 and 2; user 9 is in both but counts once, user 4 is in room 2, and user 5 is left
// out because room 3 is not shared. That gives 4, 7, 9.
INSTANTIATE_TEST_SUITE_P(Memberships, UserIdsByMutualRoomsTest,
    ::testing::Values(MutualRoomsCase { "EmptyTable", {}, 7, { 7 } },
        MutualRoomsCase { "NoMembershipsOfTheUser", { { 1, 1 }, { 2, 1 } }, 7, { 7 } },
        MutualRoomsCase { "AloneInARoom", { { 7, 1 }, { 2, 2 } }, 7, { 7 } },
        MutualRoomsCase { "TwoShareOneRoom", { { 7, 1 }, { 2, 1 }, { 3, 2 } }, 7, { 2, 7 } },
        MutualRoomsCase { "UnionOverRoomsEachOnce",
            { { 7, 1 }, { 9, 1 }, { 7, 2 }, { 9, 2 }, { 4, 2 }, { 5, 3 } }, 7, { 4, 7, 9 } },
        MutualRoomsCase { "NegativeIds", { { -3, 1 }, { -8, 1 } }, -3, { -8, -3 } }),
    [](const ::testing::TestParamInfo<MutualRoomsCase>& info) { return info.param.name; });

TEST_F(UserToRoomRelationDaoTest, ReadingAllLogsCountProgressAndTotal)
{
    const qint64 total = 120000;
    // One statement makes all the rows, without 120000 calls to the DAO. Integer division and
    // remainder turn each i into a different pair: 0 gives (0, 0), 10 gives (1, 0) and 119999
    // gives (11999, 9), so the primary key is never violated.
    m_db.database()->exec(QStringLiteral(
        "INSERT INTO USER_TO_ROOM_RELATION (USER_ID, ROOM_ID, PROPERTIES) WITH RECURSIVE n(i) AS "
        "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119999) SELECT i / 10, i % 10, NULL "
        "FROM n"));

    // Starts after the rows are made, so the lines counted below come from the reading alone.
    test_support::LogCapture log;
    const UserToRoomRelationSet all = m_dao.selectAllUserToRoomRelations();
    EXPECT_EQ(all.size(), total);
    EXPECT_EQ(pairsOf(all).constFirst(), Pair(0, 0));
    EXPECT_EQ(pairsOf(all).constLast(), Pair(11999, 9));

    const QStringList lines = log.texts(QtDebugMsg);
    // One line for the start, one after each 50000 rows, one at the total and one for the end.
    // 50000 of 120000 is 41.67% and 100000 is 83.33%. The total is not a multiple of 50000, so its
    // line shows that the last, partial step is reported too.
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Reading 120000 user-to-room relations..."));
    EXPECT_EQ(lines.at(1), QStringLiteral("50000 - 41.67%"));
    EXPECT_EQ(lines.at(2), QStringLiteral("100000 - 83.33%"));
    EXPECT_EQ(lines.at(3), QStringLiteral("120000 - 100.00%"));
    // The time taken differs from run to run, so the line is matched by a pattern that accepts any
    // number of milliseconds.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^Done\\. Read 120000 user-to-room relations in \\d+ millis\\.$"))
                    .match(lines.at(4))
                    .hasMatch())
        << lines.at(4).toStdString();
}

TEST_F(UserToRoomRelationDaoTest, ReadingAnEmptyTableLogsOnlyTheCountAndTheEnd)
{
    test_support::LogCapture log;
    EXPECT_TRUE(m_dao.selectAllUserToRoomRelations().isEmpty());
    const QStringList lines = log.texts(QtDebugMsg);
    // With no rows there is no progress line, and so no percentage of a zero total.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Reading 0 user-to-room relations..."));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Done. Read 0 user-to-room relations in ")));
}

TEST_F(UserToRoomRelationDaoWithForeignKeysTest, BothEndsMustExistAndAreKeptAlive)
{
    // Both parents are stored first, so each refused insert below lacks just one of them.
    m_userDao.insertOrReplaceUser(User(1, QStringLiteral("u"), QStringLiteral("h"),
        UserStatus::Active, false, UserProperties(), 1, 1));
    m_roomDao.insertOrReplaceRoom(
        Room(2, RoomType::Public, QStringLiteral("r"), RoomProperties(), 1, 1));

    // User 9 is missing here and room 9 in the next line, so each foreign key is tested by itself.
    EXPECT_THROW(m_dao.insertOrReplaceUserToRoomRelation(membership(9, 2)), DataLayerException);
    EXPECT_THROW(m_dao.insertOrReplaceUserToRoomRelation(membership(1, 9)), DataLayerException);
    EXPECT_EQ(m_dao.count(), 0);

    m_dao.insertOrReplaceUserToRoomRelation(membership(1, 2));
    // Neither parent can be deleted while the membership refers to it, and the refused attempts
    // leave the membership in place.
    EXPECT_THROW(m_userDao.deleteUserByUserId(1), DataLayerException);
    EXPECT_THROW(m_roomDao.deleteRoomByRoomId(2), DataLayerException);
    EXPECT_FALSE(m_dao.findUserToRoomRelationByUserIdAndRoomId(1, 2).isNull());

    // Once the membership is gone, the same two deletions must succeed.
    m_dao.deleteUserToRoomRelationByUserIdAndRoomId(1, 2);
    m_userDao.deleteUserByUserId(1);
    m_roomDao.deleteRoomByRoomId(2);
    EXPECT_EQ(m_dao.count(), 0);
}

} // namespace
