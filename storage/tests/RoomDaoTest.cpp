/*
 * Tests the room DAO against an SQLite database: the schema text, id allocation, reading back,
 * replacement, order and deletion. Each test gets its own database and DAO from the fixture, and
 * goes around the DAO with direct SQL where it must see the raw table or plant a row. A derived
 * fixture turns foreign keys on and adds a picture DAO, to check how a picture protects its room.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/RoomPictureDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// Sets two flags explicitly, so that the read-back test has some content to compare after the trip
// through the PROPERTIES column.
RoomProperties sampleRoomProperties()
{
    RoomProperties properties;
    properties.setAutoAddNewUsersToThisRoom(true);
    properties.setCanUserSelfRemoveFromThisRoom(true);
    return properties;
}

// The properties and both times are fixed, so two calls with the same arguments give equal rooms
// and a test can rebuild the expected value instead of keeping it.
Room makeRoom(qint64 roomId, const QString& name, RoomType type = RoomType::Public)
{
    return Room(roomId, type, name, sampleRoomProperties(), 100, 200);
}

// Keeps the order in which the set lists its rooms and does not sort, so the order checks see what
// the DAO returned.
QList<qint64> idsOf(const RoomSet& rooms)
{
    QList<qint64> ids;
    for (const Room& room : rooms.rooms()) {
        ids.append(room.roomId());
    }
    return ids;
}

class RoomDaoTest : public ::testing::Test
{
protected:
    explicit RoomDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_dao(m_db.needs())
    { }

    // Reads the first column of the first row. No row gives -1, which a COUNT query cannot return.
    qint64 scalar(const QString& sql)
    {
        SQLiteStatementWrapper select(sql, m_db.database());
        return select.nextRow() ? select.nextInt64() : -1;
    }

    // Must stay ahead of the DAO, which is constructed from it.
    storage_test::DaoTestDatabase m_db;
    storage_impl::RoomDaoImpl m_dao;
};

class RoomDaoWithForeignKeysTest : public RoomDaoTest
{
protected:
    RoomDaoWithForeignKeysTest()
        : RoomDaoTest(true)
        , m_pictureDao(m_db.needs())
    { }

    // Built after the base class, so the database and the room DAO already exist by then.
    storage_impl::RoomPictureDaoImpl m_pictureDao;
};

TEST_F(RoomDaoTest, SchemaTextIsExactWithoutIndexesAndSurvivesASecondConstruction)
{
    storage_impl::RoomDaoImpl again(m_db.needs());
    // Indexes on ROOM would carry the same tbl_name, so the single row expected here also rules
    // them out.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = 'ROOM'"),
        m_db.database());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("ROOM"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral(
            "CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, "
            "ROOM_NAME TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
            "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
    EXPECT_FALSE(select.nextRow());
}

TEST_F(RoomDaoTest, IdsComeFromTheRoomCounter)
{
    EXPECT_EQ(m_dao.nextRoomId(), 1);
    EXPECT_EQ(m_dao.nextRoomId(), 2);
    // The table stores the next id to hand out: after 1 and 2 were given, it holds 3. Type 2 is
    // the row that room ids draw from.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 2")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ID_COUNTER")), 1);
}

TEST_F(RoomDaoTest, StoredRoomReadsBackWholeAndMissingIdsGiveTheNullRoom)
{
    const Room privateRoom = makeRoom(3, QStringLiteral("pair"), RoomType::Private);
    // The accented letters check that names outside ASCII survive storage.
    const Room publicRoom = makeRoom(4, QStringLiteral("général"), RoomType::Public);
    m_dao.insertOrReplaceRoom(privateRoom);
    m_dao.insertOrReplaceRoom(publicRoom);
    EXPECT_EQ(m_dao.findRoomByRoomId(3), privateRoom);
    EXPECT_EQ(m_dao.findRoomByRoomId(4), publicRoom);
    EXPECT_EQ(m_dao.findRoomByRoomId(4).properties(), sampleRoomProperties());
    EXPECT_TRUE(m_dao.findRoomByRoomId(5).isNull());
}

TEST_F(RoomDaoTest, SameIdKeepsOneRowWithTheSecondValueAndNamesNeedNotBeUnique)
{
    m_dao.insertOrReplaceRoom(makeRoom(1, QStringLiteral("old")));
    // Differs from the first room in type, name, properties and both times, so the equality check
    // below shows that nothing of the old row remains.
    const Room second(1, RoomType::Private, QStringLiteral("new"), RoomProperties(), 5, 6);
    m_dao.insertOrReplaceRoom(second);
    m_dao.insertOrReplaceRoom(makeRoom(2, QStringLiteral("new")));
    // A null name and zero times still make a real room. The later check uses isEmpty, which holds
    // for a null and for an empty QString alike.
    m_dao.insertOrReplaceRoom(Room(3, RoomType::Public, QString(), RoomProperties(), 0, 0));

    // Four stores, two of them with id 1, leave three rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ROOM")), 3);
    EXPECT_EQ(m_dao.findRoomByRoomId(1), second);
    EXPECT_EQ(m_dao.findRoomByRoomId(2).roomName(), QStringLiteral("new"));
    EXPECT_FALSE(m_dao.findRoomByRoomId(3).isNull());
    EXPECT_TRUE(m_dao.findRoomByRoomId(3).roomName().isEmpty());
}

TEST_F(RoomDaoTest, SelectsAllInIdOrder)
{
    EXPECT_TRUE(m_dao.selectAllRooms().rooms().isEmpty());
    // Stored as 30, 10, 20, so insertion order cannot pass for id order.
    m_dao.insertOrReplaceRoom(makeRoom(30, QStringLiteral("c")));
    m_dao.insertOrReplaceRoom(makeRoom(10, QStringLiteral("a")));
    m_dao.insertOrReplaceRoom(makeRoom(20, QStringLiteral("b")));
    const RoomSet rooms = m_dao.selectAllRooms();
    EXPECT_EQ(idsOf(rooms), (QList<qint64> { 10, 20, 30 }));
    EXPECT_EQ(rooms.findByRoomId(20), makeRoom(20, QStringLiteral("b")));
}

TEST_F(RoomDaoTest, UnknownStoredTypeReadsAsPrivate)
{
    // Inserted with direct SQL to get type 7 and NULL properties into the row. The values are
    // positional and follow the column order of the schema.
    m_db.database()->exec(QStringLiteral("INSERT INTO ROOM VALUES (7, 7, 'odd', NULL, 1, 2)"));
    // Created before the read so that it is in place when the message is logged.
    test_support::LogCapture log;
    const Room room = m_dao.findRoomByRoomId(7);
    EXPECT_FALSE(room.isNull());
    EXPECT_EQ(room.roomType(), RoomType(RoomType::Private));
    // NULL properties read back as default ones.
    EXPECT_EQ(room.properties(), RoomProperties());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
}

TEST_F(RoomDaoTest, DeleteRemovesOnlyThatRoomAndIgnoresAMissingOne)
{
    m_dao.insertOrReplaceRoom(makeRoom(1, QStringLiteral("a")));
    m_dao.insertOrReplaceRoom(makeRoom(2, QStringLiteral("b")));
    m_dao.deleteRoomByRoomId(2);
    // Id 55 does not exist, and deleting it must not throw.
    m_dao.deleteRoomByRoomId(55);
    EXPECT_EQ(idsOf(m_dao.selectAllRooms()), (QList<qint64> { 1 }));
}

TEST_F(RoomDaoWithForeignKeysTest, ARoomWithAPictureCannotBeDeleted)
{
    m_dao.insertOrReplaceRoom(makeRoom(1, QStringLiteral("a")));
    m_pictureDao.insertOrReplaceRoomPicture(
        RoomPicture(1, QByteArray("jpg"), RoomPictureProperties(), 1, 2));

    // Storing the room again keeps the row the picture refers to.
    m_dao.insertOrReplaceRoom(makeRoom(1, QStringLiteral("renamed")));
    // The picture row still refers to room 1, so the delete is refused, and both rows must be
    // intact afterwards.
    EXPECT_THROW(m_dao.deleteRoomByRoomId(1), DataLayerException);
    EXPECT_EQ(m_dao.findRoomByRoomId(1).roomName(), QStringLiteral("renamed"));
    EXPECT_FALSE(m_pictureDao.findRoomPictureByRoomId(1).isNull());

    // The picture has to go first; then nothing refers to the room and the same delete succeeds.
    m_pictureDao.deleteRoomPictureByRoomId(1);
    m_dao.deleteRoomByRoomId(1);
    EXPECT_TRUE(m_dao.findRoomByRoomId(1).isNull());
}

} // namespace
