/*
 * Tests the room picture DAO against an SQLite database, from the stored schema through storing,
 * finding, replacing and deleting to the checksum over a set of rooms. The fixture creates a
 * database, a room DAO and a picture DAO for each test, and a derived one turns foreign keys on.
 * The checksum cases are rows of a value-parameterised suite: each stores its pictures, asks the
 * DAO for a digest and compares it with one computed here from the expected pairs.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/src/Room.h"
#include "model/src/RoomPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/RoomPictureDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/Printers.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using IdAndTime = std::pair<qint64, qint64>;

// The clients' side of the digest: 8 bytes id and 8 bytes time per picture, little-endian.
QByteArray sha1OfPairs(const QList<IdAndTime>& pairs)
{
    // No sorting happens here: the expected order comes from the caller, and a wrong order in the
    // DAO shows up as a different digest.
    QByteArray bytes;
    for (const IdAndTime& pair : pairs) {
        // Eight bytes of id are followed by eight bytes of time. A negative number is written in
        // two's complement, so -4 becomes fc and seven bytes of ff.
        char entry[16];
        qToLittleEndian<qint64>(pair.first, entry);
        qToLittleEndian<qint64>(pair.second, entry + 8);
        // Passing the size keeps the zero bytes within the entry; without it the append would end
        // at the first one.
        bytes.append(entry, sizeof(entry));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The created time is fixed at 10, since callers of this helper check only the modification time,
// the image or the digest.
RoomPicture makePicture(qint64 roomId, qint64 lastModifiedUtcMillis,
    const QByteArray& image = QByteArray::fromHex("89504e470d0a1a0a0000"))
{
    return RoomPicture(roomId, image, RoomPictureProperties(), 10, lastModifiedUtcMillis);
}

class RoomPictureDaoTest : public ::testing::Test
{
protected:
    // Foreign keys are off by default, so most tests can store pictures for rooms that do not
    // exist.
    explicit RoomPictureDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_roomDao(m_db.needs())
        , m_dao(m_db.needs())
    { }

    // Declared first because both DAOs are built from it and must be destroyed before it.
    storage_test::DaoTestDatabase m_db;
    storage_impl::RoomDaoImpl m_roomDao;
    storage_impl::RoomPictureDaoImpl m_dao;
};

class RoomPictureDaoWithForeignKeysTest : public RoomPictureDaoTest
{
protected:
    RoomPictureDaoWithForeignKeysTest()
        : RoomPictureDaoTest(true)
    { }
};

TEST_F(RoomPictureDaoTest, SchemaTextIsExactWithoutIndexesAndSurvivesASecondConstruction)
{
    // Constructing the DAO again on a database that already has the table must work and leave the
    // schema as it was.
    storage_impl::RoomPictureDaoImpl again(m_db.needs());
    // The name and sql columns are read in this order by the two nextString calls. An index on the
    // table would share its tbl_name and add a row, which the final nextRow check would catch.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = 'ROOM_PICTURE'"),
        m_db.database());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("ROOM_PICTURE"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE ROOM_PICTURE (ROOM_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
                       "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (ROOM_ID) "
                       "REFERENCES ROOM (ROOM_ID))"));
    EXPECT_FALSE(select.nextRow());
}

TEST_F(RoomPictureDaoTest, StoresFindsReplacesCountsAndDeletes)
{
    EXPECT_TRUE(m_dao.findRoomPictureByRoomId(1).isNull());
    // -1 stands for a room without a picture.
    EXPECT_EQ(m_dao.roomPictureLastModifiedUtcMillisByRoomId(1), -1);
    EXPECT_EQ(m_dao.roomPictureCount(), 0);

    // The image bytes hold zeros and bytes above 0x7f: they must come back unchanged.
    const QByteArray image = QByteArray::fromHex("00ff00fe8000017f");
    m_dao.insertOrReplaceRoomPicture(RoomPicture(1, image, RoomPictureProperties(), 10, 20));
    m_dao.insertOrReplaceRoomPicture(makePicture(2, 30));
    const RoomPicture found = m_dao.findRoomPictureByRoomId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.roomId(), 1);
    EXPECT_EQ(found.imageData(), image);
    EXPECT_EQ(found.createdUtcMillis(), 10);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 20);
    EXPECT_EQ(m_dao.roomPictureLastModifiedUtcMillisByRoomId(1), 20);
    EXPECT_EQ(m_dao.roomPictureCount(), 2);

    // Replaces the row although its time of 0 is lower than the stored 20: the last store wins,
    // whatever the times say.
    m_dao.insertOrReplaceRoomPicture(
        RoomPicture(1, QByteArray("new"), RoomPictureProperties(), 11, 0));
    EXPECT_EQ(m_dao.roomPictureCount(), 2);
    EXPECT_EQ(m_dao.findRoomPictureByRoomId(1).imageData(), QByteArray("new"));
    // A stored time of 0 is a time, not "no picture".
    EXPECT_EQ(m_dao.roomPictureLastModifiedUtcMillisByRoomId(1), 0);

    m_dao.deleteRoomPictureByRoomId(1);
    // There is no picture for room 99, so this delete must change nothing; picture 2 accounts for
    // the final count of 1.
    m_dao.deleteRoomPictureByRoomId(99);
    EXPECT_TRUE(m_dao.findRoomPictureByRoomId(1).isNull());
    EXPECT_EQ(m_dao.roomPictureLastModifiedUtcMillisByRoomId(1), -1);
    EXPECT_EQ(m_dao.roomPictureCount(), 1);
}

TEST_F(RoomPictureDaoTest, AnEmptyImageIsStoredAsAnEmptyBlob)
{
    m_dao.insertOrReplaceRoomPicture(makePicture(4, 5, QByteArray()));
    const RoomPicture found = m_dao.findRoomPictureByRoomId(4);
    // An empty image must not be mistaken for a missing picture.
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.imageData().isEmpty());
}

TEST_F(RoomPictureDaoTest, ChecksumInputIsSixteenLittleEndianBytesPerPicture)
{
    // The time has eight different bytes, so the expected input shows their order plainly: 08
    // first and 01 last. Room 4 is requested without having a picture and contributes nothing.
    m_dao.insertOrReplaceRoomPicture(makePicture(9, 0x0102030405060708));
    const QByteArray expectedInput = QByteArray::fromHex("0900000000000000"
                                                         "0807060504030201");
    EXPECT_EQ(m_dao.roomPicturesChecksumByRoomIds(FlatSet<qint64> { 4, 9 }),
        QCryptographicHash::hash(expectedInput, QCryptographicHash::Sha1));
    // An empty set still gives a full digest, the SHA-1 of no input.
    EXPECT_EQ(m_dao.roomPicturesChecksumByRoomIds(FlatSet<qint64> {}),
        QByteArray::fromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

// Inputs and expected result of one checksum case. The pairs are id and last modified time, and
// hashedPairs must be in ascending id.
struct ChecksumCase
{
    const char* name;
    QList<IdAndTime> storedPictures;
    FlatSet<qint64> requestedIds;
    QList<IdAndTime> hashedPairs;
};

// Adds a ChecksumCase parameter to the fixture, so each case runs as its own test with its own
// database.
class RoomPictureChecksumTest : public RoomPictureDaoTest,
                                public ::testing::WithParamInterface<ChecksumCase>
{
};

TEST_P(RoomPictureChecksumTest, HashesThePicturesOfTheListedRoomsInAscendingId)
{
    for (const IdAndTime& picture : GetParam().storedPictures) {
        m_dao.insertOrReplaceRoomPicture(makePicture(picture.first, picture.second));
    }
    const QByteArray digest = m_dao.roomPicturesChecksumByRoomIds(GetParam().requestedIds);
    // Checks for the raw digest of 20 bytes and not its 40 hex characters.
    EXPECT_EQ(digest.size(), 20);
    EXPECT_EQ(digest, sha1OfPairs(GetParam().hashedPairs));
}

// The last argument turns each case's name into a test name suffix. GoogleTest requires these to
// be unique and made of letters, digits and underscores. UnlistedPicturesAreLeftOut shows the
// filter: 3, 7 and 12 are stored, 3 and 12 requested, and 70 never reaches the hash. LargestValues
// covers both ends of the qint64 range.
INSTANTIATE_TEST_SUITE_P(Sets, RoomPictureChecksumTest,
    ::testing::Values(ChecksumCase { "EmptySetMatchesNothing", { { 1, 5 } }, {}, {} },
        ChecksumCase {
            "RoomsWithoutPictureAddNothing", { { 5, 300 } }, { 4, 5, 6 }, { { 5, 300 } } },
        ChecksumCase { "UnlistedPicturesAreLeftOut", { { 3, 30 }, { 7, 70 }, { 12, 120 } },
            { 3, 12 }, { { 3, 30 }, { 12, 120 } } },
        ChecksumCase { "StoredOutOfOrderHashedAscending", { { 12, 120 }, { 3, 30 }, { 7, 70 } },
            { 3, 7, 12 }, { { 3, 30 }, { 7, 70 }, { 12, 120 } } },
        ChecksumCase { "NegativeIdsAndTimes", { { -4, -1 }, { 2, 20 } }, { -4, 2 },
            { { -4, -1 }, { 2, 20 } } },
        ChecksumCase { "LargestValues",
            { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() } },
            { std::numeric_limits<qint64>::max() },
            { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() } } }),
    [](const ::testing::TestParamInfo<ChecksumCase>& info) { return info.param.name; });

TEST_F(RoomPictureDaoTest, ChecksumFollowsPictureChanges)
{
    m_dao.insertOrReplaceRoomPicture(makePicture(1, 100));
    // Room 2 is in the set before it has a picture, so adding one must change the digest.
    const FlatSet<qint64> ids { 1, 2 };
    const QByteArray before = m_dao.roomPicturesChecksumByRoomIds(ids);

    // A change of one millisecond is enough to give a different digest.
    m_dao.insertOrReplaceRoomPicture(makePicture(1, 101));
    const QByteArray restored = m_dao.roomPicturesChecksumByRoomIds(ids);
    EXPECT_NE(restored, before);

    m_dao.insertOrReplaceRoomPicture(makePicture(2, 5));
    const QByteArray added = m_dao.roomPicturesChecksumByRoomIds(ids);
    EXPECT_NE(added, restored);

    // With picture 2 gone the rows equal those behind the earlier digest, so the two must match
    // again.
    m_dao.deleteRoomPictureByRoomId(2);
    EXPECT_EQ(m_dao.roomPicturesChecksumByRoomIds(ids), restored);
}

TEST_F(RoomPictureDaoWithForeignKeysTest, APictureNeedsAStoredRoom)
{
    // Room 8 is not stored yet: the foreign key makes the insert throw, and the count confirms
    // that no row was left.
    EXPECT_THROW(m_dao.insertOrReplaceRoomPicture(makePicture(8, 1)), DataLayerException);
    EXPECT_EQ(m_dao.roomPictureCount(), 0);

    // Once the room exists the same picture is accepted, so the missing room was the cause of the
    // failure above.
    m_roomDao.insertOrReplaceRoom(
        Room(8, RoomType::Public, QStringLiteral("r"), RoomProperties(), 1, 1));
    m_dao.insertOrReplaceRoomPicture(makePicture(8, 1));
    EXPECT_EQ(m_dao.roomPictureCount(), 1);
}

} // namespace
