/*
 * Runs one set of typed tests over two picture DAOs, one for rooms and one for users, against an
 * SQLite database. Each test is written once in terms of a Side type, which forwards neutral calls
 * such as store, find and checksum to that DAO's own methods and carries the expected table name
 * and schema. The fixture opens a database and builds the owner DAO and the picture DAO on it, and
 * a derived fixture does the same with foreign keys on. The checksum tests compare the DAO's
 * digest with SHA-1 values worked out here from ids and modification times.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/RoomPictureDaoImpl.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserPictureDaoImpl.h"
#include "storage/tests/DaoTestDatabase.h"
#include "test_support/src/Printers.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// The room picture and the user picture tables differ only in names, so every case runs on both.
// A Side gives the DAO types, the stored schema text and forwarders to the named operations.
struct RoomPictureSide
{
    using Picture = RoomPicture;
    using DaoImpl = storage_impl::RoomPictureDaoImpl;
    using OwnerDaoImpl = storage_impl::RoomDaoImpl;

    // Bound to the tbl_name filter of the schema test and also compared with the name column, so
    // it must match the created table's name exactly, including letter case.
    static constexpr const char* tableName = "ROOM_PICTURE";
    // SQLite keeps the text of a CREATE TABLE statement in sqlite_schema, and the test compares it
    // as a plain string. A changed space or column order is therefore a failure, and the space
    // that ends a literal piece is part of the text.
    static constexpr const char* storedCreateText
        = "CREATE TABLE ROOM_PICTURE (ROOM_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
          "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
          "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (ROOM_ID) "
          "REFERENCES ROOM (ROOM_ID))";

    // The two times are neighbouring arguments of the same type, so swapping them still compiles:
    // created comes first, last modified second.
    static Picture make(qint64 roomId, const QByteArray& image, qint64 createdUtcMillis,
        qint64 lastModifiedUtcMillis)
    {
        return RoomPicture(
            roomId, image, RoomPictureProperties(), createdUtcMillis, lastModifiedUtcMillis);
    }
    static qint64 ownerId(const Picture& picture) { return picture.roomId(); }
    static void store(DaoImpl* dao, const Picture& picture)
    {
        dao->insertOrReplaceRoomPicture(picture);
    }
    static void remove(DaoImpl* dao, qint64 roomId) { dao->deleteRoomPictureByRoomId(roomId); }
    static Picture find(DaoImpl* dao, qint64 roomId)
    {
        return dao->findRoomPictureByRoomId(roomId);
    }
    static QByteArray checksum(DaoImpl* dao, const FlatSet<qint64>& roomIds)
    {
        return dao->roomPicturesChecksumByRoomIds(roomIds);
    }
    static qint64 lastModified(DaoImpl* dao, qint64 roomId)
    {
        return dao->roomPictureLastModifiedUtcMillisByRoomId(roomId);
    }
    static qint64 count(DaoImpl* dao) { return dao->roomPictureCount(); }
    // Needed only where foreign keys are on. The id is what the picture row refers to; the other
    // values are filler.
    static void storeOwner(OwnerDaoImpl* dao, qint64 roomId)
    {
        dao->insertOrReplaceRoom(
            Room(roomId, RoomType::Public, QStringLiteral("r"), RoomProperties(), 1, 1));
    }
};

struct UserPictureSide
{
    using Picture = UserPicture;
    using DaoImpl = storage_impl::UserPictureDaoImpl;
    using OwnerDaoImpl = storage_impl::UserDaoImpl;

    static constexpr const char* tableName = "USER_PICTURE";
    static constexpr const char* storedCreateText
        = "CREATE TABLE USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
          "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
          "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) "
          "REFERENCES USER (USER_ID))";

    static Picture make(qint64 userId, const QByteArray& image, qint64 createdUtcMillis,
        qint64 lastModifiedUtcMillis)
    {
        return UserPicture(
            userId, image, UserPictureProperties(), createdUtcMillis, lastModifiedUtcMillis);
    }
    static qint64 ownerId(const Picture& picture) { return picture.userId(); }
    static void store(DaoImpl* dao, const Picture& picture)
    {
        dao->insertOrReplaceUserPicture(picture);
    }
    static void remove(DaoImpl* dao, qint64 userId) { dao->deleteUserPictureByUserId(userId); }
    static Picture find(DaoImpl* dao, qint64 userId)
    {
        return dao->findUserPictureByUserId(userId);
    }
    static QByteArray checksum(DaoImpl* dao, const FlatSet<qint64>& userIds)
    {
        return dao->usersPicturesChecksumByUsersIds(userIds);
    }
    static qint64 lastModified(DaoImpl* dao, qint64 userId)
    {
        return dao->userPictureLastModifiedUtcMillisByUserId(userId);
    }
    static qint64 count(DaoImpl* dao) { return dao->userPictureCount(); }
    // Counterpart of the room version: the user id has to equal the picture's owner id, while the
    // remaining arguments just complete a valid row.
    static void storeOwner(OwnerDaoImpl* dao, qint64 userId)
    {
        dao->insertOrReplaceUser(User(userId, QStringLiteral("u"), QStringLiteral("h"),
            UserStatus::Active, false, UserProperties(), 1, 1));
    }
};

// GoogleTest calls GetName for each type in the list and puts the result in the suite name, so a
// failure shows RoomPicture or UserPicture instead of an index. Every type other than
// RoomPictureSide is called UserPicture, so a third Side would need its own branch.
struct SideNames
{
    template <typename Side> static std::string GetName(int)
    {
        return std::is_same_v<Side, RoomPictureSide> ? "RoomPicture" : "UserPicture";
    }
};

using IdAndTime = std::pair<qint64, qint64>;

// The clients' side of the digest: 8 bytes id and 8 bytes time per picture, little-endian.
QByteArray sha1OfPairs(const QList<IdAndTime>& pairs)
{
    // The pairs are hashed in the order given, without sorting, so a caller must list them in the
    // order it expects from the DAO. An empty list hashes zero bytes.
    QByteArray bytes;
    for (const IdAndTime& pair : pairs) {
        // The id fills bytes 0 to 7 and the time bytes 8 to 15. For the pair 5 and 300 that is 05
        // and seven zeros, then 2c 01 and six zeros.
        char entry[16];
        qToLittleEndian<qint64>(pair.first, entry);
        qToLittleEndian<qint64>(pair.second, entry + 8);
        // The length is passed explicitly because the entry usually holds zero bytes, at which an
        // append of a plain C string would stop.
        bytes.append(entry, sizeof(entry));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// GoogleTest builds a new fixture object for each test, so no rows carry over between tests. The
// base class depends on the template parameter, which is why the test bodies reach its members
// through this.
template <typename Side> class PictureDaoTest : public ::testing::Test
{
protected:
    using Picture = typename Side::Picture;

    // The default of false lets tests store pictures without first storing their owners.
    explicit PictureDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_ownerDao(m_db.needs())
        , m_dao(m_db.needs())
    { }

    static Picture makePicture(qint64 ownerId, qint64 lastModifiedUtcMillis,
        const QByteArray& image = QByteArray::fromHex("89504e470d0a1a0a0000"))
    {
        return Side::make(ownerId, image, 10, lastModifiedUtcMillis);
    }

    void store(const Picture& picture) { Side::store(&m_dao, picture); }
    QByteArray checksum(const FlatSet<qint64>& ids) { return Side::checksum(&m_dao, ids); }

    // Members are built in this order and destroyed in reverse. The database must stay first,
    // since both DAOs are constructed from it.
    storage_test::DaoTestDatabase m_db;
    typename Side::OwnerDaoImpl m_ownerDao;
    typename Side::DaoImpl m_dao;
};

template <typename Side> class PictureDaoWithForeignKeysTest : public PictureDaoTest<Side>
{
protected:
    PictureDaoWithForeignKeysTest()
        : PictureDaoTest<Side>(true)
    { }
};

using Sides = ::testing::Types<RoomPictureSide, UserPictureSide>;
// GoogleTest needs the type list bound to the fixture before the first TYPED_TEST that uses it. A
// type added to Sides runs through all the tests of both suites.
TYPED_TEST_SUITE(PictureDaoTest, Sides, SideNames);
TYPED_TEST_SUITE(PictureDaoWithForeignKeysTest, Sides, SideNames);

TYPED_TEST(PictureDaoTest, SchemaTextIsExactWithoutIndexesAndSurvivesASecondConstruction)
{
    // A second DAO on the same database meets a table that already exists; its constructor must
    // neither throw nor alter the stored schema.
    typename TypeParam::DaoImpl again(this->m_db.needs());
    const QString table = QString::fromLatin1(TypeParam::tableName);
    // Filtering on tbl_name also finds indexes, because SQLite records the table they belong to in
    // that column. An added index would appear as a second row and fail the last check.
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = ?"),
        this->m_db.database());
    select.bind(table);
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), table);
    EXPECT_EQ(select.nextString(), QString::fromLatin1(TypeParam::storedCreateText));
    EXPECT_FALSE(select.nextRow());
}

TYPED_TEST(PictureDaoTest, StoresFindsReplacesCountsAndDeletes)
{
    auto* dao = &this->m_dao;
    EXPECT_TRUE(TypeParam::find(dao, 1).isNull());
    // A missing picture is reported as -1, which leaves 0 free as a real time.
    EXPECT_EQ(TypeParam::lastModified(dao, 1), -1);
    EXPECT_EQ(TypeParam::count(dao), 0);

    // The image bytes hold zeros and bytes above 0x7f: they must come back unchanged.
    const QByteArray image = QByteArray::fromHex("00ff00fe8000017f");
    this->store(TypeParam::make(1, image, 10, 20));
    this->store(this->makePicture(2, 30));
    const typename TypeParam::Picture found = TypeParam::find(dao, 1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(TypeParam::ownerId(found), 1);
    EXPECT_EQ(found.imageData(), image);
    EXPECT_EQ(found.createdUtcMillis(), 10);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 20);
    EXPECT_EQ(TypeParam::lastModified(dao, 1), 20);
    EXPECT_EQ(TypeParam::count(dao), 2);

    // The new time, 0, is older than the stored 20, so this also shows that a store replaces the
    // row without comparing times.
    this->store(TypeParam::make(1, QByteArray("new"), 11, 0));
    EXPECT_EQ(TypeParam::count(dao), 2);
    EXPECT_EQ(TypeParam::find(dao, 1).imageData(), QByteArray("new"));
    // A stored time of 0 is a time, not "no picture".
    EXPECT_EQ(TypeParam::lastModified(dao, 1), 0);

    TypeParam::remove(dao, 1);
    // Id 99 was never stored: deleting it must pass quietly and leave picture 2 in place, hence
    // the count of 1.
    TypeParam::remove(dao, 99);
    EXPECT_TRUE(TypeParam::find(dao, 1).isNull());
    EXPECT_EQ(TypeParam::lastModified(dao, 1), -1);
    EXPECT_EQ(TypeParam::count(dao), 1);
}

TYPED_TEST(PictureDaoTest, AnEmptyImageIsStoredAsAnEmptyBlob)
{
    this->store(this->makePicture(4, 5, QByteArray()));
    const typename TypeParam::Picture found = TypeParam::find(&this->m_dao, 4);
    // A null picture means that no row was found, so a picture with an empty image must still be
    // non-null.
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.imageData().isEmpty());
}

TYPED_TEST(PictureDaoTest, ChecksumInputIsSixteenLittleEndianBytesPerPicture)
{
    // All eight bytes of this time differ, so a wrong byte order changes the digest:
    // 0x0102030405060708 is hashed as 08 07 06 05 04 03 02 01. Id 4 has no picture and adds no
    // bytes.
    this->store(this->makePicture(9, 0x0102030405060708));
    const QByteArray expectedInput = QByteArray::fromHex("0900000000000000"
                                                         "0807060504030201");
    EXPECT_EQ(this->checksum(FlatSet<qint64> { 4, 9 }),
        QCryptographicHash::hash(expectedInput, QCryptographicHash::Sha1));
    // With no ids the result is the SHA-1 of zero bytes, not an empty array.
    EXPECT_EQ(this->checksum(FlatSet<qint64> {}),
        QByteArray::fromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709"));

    // 300 is 0x012c, so its bytes begin 2c 01. Picture 9 is still stored here and must stay out
    // because only id 5 is requested.
    this->store(this->makePicture(5, 300));
    const QByteArray smallInput = QByteArray::fromHex("0500000000000000"
                                                      "2c01000000000000");
    EXPECT_EQ(this->checksum(FlatSet<qint64> { 5 }),
        QCryptographicHash::hash(smallInput, QCryptographicHash::Sha1));
}

// One row of the checksum table. Pairs hold an id and a last modified time; storedPictures is in
// insertion order and hashedPairs in the order the digest must follow.
struct ChecksumCase
{
    const char* name;
    QList<IdAndTime> storedPictures;
    FlatSet<qint64> requestedIds;
    QList<IdAndTime> hashedPairs;
};

const QList<ChecksumCase>& checksumCases()
{
    // Built once on the first call and then shared by both sides. In
    // OwnersWithoutPictureAddNothing, ids 4, 5 and 6 are requested but only 5 has a picture, so
    // just that pair is hashed. The negative case fixes signed order: -4 comes before 2.
    static const QList<ChecksumCase> cases {
        ChecksumCase { "EmptySetMatchesNothing", { { 1, 5 } }, {}, {} },
        ChecksumCase {
            "OwnersWithoutPictureAddNothing", { { 5, 300 } }, { 4, 5, 6 }, { { 5, 300 } } },
        ChecksumCase { "UnlistedPicturesAreLeftOut", { { 3, 30 }, { 7, 70 }, { 12, 120 } },
            { 3, 12 }, { { 3, 30 }, { 12, 120 } } },
        ChecksumCase { "StoredOutOfOrderHashedAscending", { { 12, 120 }, { 3, 30 }, { 7, 70 } },
            { 3, 7, 12 }, { { 3, 30 }, { 7, 70 }, { 12, 120 } } },
        ChecksumCase { "NegativeIdsAndTimes", { { -4, -1 }, { 2, 20 } }, { -4, 2 },
            { { -4, -1 }, { 2, 20 } } },
        ChecksumCase { "LargestValues",
            { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() } },
            { std::numeric_limits<qint64>::max() },
            { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() } } },
    };
    return cases;
}

// A typed suite cannot also be value-parameterised, so each row gets a fresh database here.
TYPED_TEST(PictureDaoTest, HashesThePicturesOfTheListedOwnersInAscendingId)
{
    for (const ChecksumCase& row : checksumCases()) {
        SCOPED_TRACE(row.name);
        // Declared before the DAO so that it outlives it. The fixture's own database is not used
        // in this test, which is why the store goes through TypeParam and not through the
        // fixture's helper.
        storage_test::DaoTestDatabase db;
        typename TypeParam::DaoImpl dao(db.needs());
        for (const IdAndTime& picture : row.storedPictures) {
            TypeParam::store(&dao, this->makePicture(picture.first, picture.second));
        }
        const QByteArray digest = TypeParam::checksum(&dao, row.requestedIds);
        // SHA-1 gives 20 raw bytes; a hex text of the digest would be 40 characters long.
        EXPECT_EQ(digest.size(), 20);
        EXPECT_EQ(digest, sha1OfPairs(row.hashedPairs));
    }
}

TYPED_TEST(PictureDaoTest, ChecksumFollowsPictureChanges)
{
    this->store(this->makePicture(1, 100));
    // Id 2 is requested from the start, before it has a picture, so the same set can be used for
    // each step below.
    const FlatSet<qint64> ids { 1, 2 };
    const QByteArray before = this->checksum(ids);

    this->store(this->makePicture(1, 101));
    const QByteArray restored = this->checksum(ids);
    EXPECT_NE(restored, before);

    this->store(this->makePicture(2, 5));
    const QByteArray added = this->checksum(ids);
    EXPECT_NE(added, restored);

    TypeParam::remove(&this->m_dao, 2);
    // Removing picture 2 brings back the rows that were there when this digest was taken, so the
    // digest must depend on the current rows and not on their history.
    EXPECT_EQ(this->checksum(ids), restored);
}

TYPED_TEST(PictureDaoTest, ChecksumOfAHugeSetRunsAsOneStatement)
{
    QList<qint64> ids;
    // The ids run from 7 to 1400000 in steps of 7, and pictures exist just for the first and the
    // last, so losing either end of the set changes the digest. Binding one parameter per id would
    // exceed SQLite's default limit.
    for (qint64 id = 1; id <= 200000; ++id) {
        ids.append(id * 7);
    }
    this->store(this->makePicture(7, 1));
    this->store(this->makePicture(1400000, 2));
    EXPECT_EQ(this->checksum(FlatSet<qint64>(ids)), sha1OfPairs({ { 7, 1 }, { 1400000, 2 } }));
}

TYPED_TEST(PictureDaoWithForeignKeysTest, APictureNeedsAStoredOwner)
{
    // The owner is missing, so the insert must throw and leave no row behind. The same picture is
    // accepted once the owner is stored, which ties the failure to the foreign key.
    EXPECT_THROW(this->store(this->makePicture(8, 1)), DataLayerException);
    EXPECT_EQ(TypeParam::count(&this->m_dao), 0);

    TypeParam::storeOwner(&this->m_ownerDao, 8);
    this->store(this->makePicture(8, 1));
    EXPECT_EQ(TypeParam::count(&this->m_dao), 1);
}

} // namespace
