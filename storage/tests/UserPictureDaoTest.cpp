/*
 * Tests the DAO that stores one picture per user and computes a SHA-1 digest over the ids and
 * modification times of the pictures of given users. Plain tests cover the schema, storing,
 * replacing and deleting; a parameterised suite covers which pictures enter the digest and in what
 * order, comparing with digests the test computes itself. Foreign keys are off except in one
 * fixture, so most tests can store pictures for ids that have no user.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "model/src/User.h"
#include "model/src/UserPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserPictureDaoImpl.h"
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
    // The pairs are hashed in the order given, with no sorting here, so a caller must list them by
    // ascending id to match the DAO.
    QByteArray bytes;
    for (const IdAndTime& pair : pairs) {
        char entry[16];
        // The byte order is fixed, so the digest is the same whatever the byte order of the
        // machine.
        qToLittleEndian<qint64>(pair.first, entry);
        qToLittleEndian<qint64>(pair.second, entry + 8);
        bytes.append(entry, sizeof(entry));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Digest tests vary just the id and the modification time; the creation time is always 10 and the
// image has a default.
UserPicture makePicture(qint64 userId, qint64 lastModifiedUtcMillis,
    const QByteArray& image = QByteArray::fromHex("89504e470d0a1a0a0000"))
{
    return UserPicture(userId, image, UserPictureProperties(), 10, lastModifiedUtcMillis);
}

class UserPictureDaoTest : public ::testing::Test
{
protected:
    explicit UserPictureDaoTest(bool foreignKeys = false)
        : m_db(foreignKeys)
        , m_userDao(m_db.needs())
        , m_dao(m_db.needs())
    { }

    // Declared first, because both DAOs are built from what it hands out.
    storage_test::DaoTestDatabase m_db;
    storage_impl::UserDaoImpl m_userDao;
    storage_impl::UserPictureDaoImpl m_dao;
};

class UserPictureDaoWithForeignKeysTest : public UserPictureDaoTest
{
protected:
    UserPictureDaoWithForeignKeysTest()
        : UserPictureDaoTest(true)
    { }
};

TEST_F(UserPictureDaoTest, SchemaTextIsExactWithoutIndexesAndSurvivesASecondConstruction)
{
    storage_impl::UserPictureDaoImpl again(m_db.needs());
    SQLiteStatementWrapper select(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE tbl_name = 'USER_PICTURE'"),
        m_db.database());
    ASSERT_TRUE(select.nextRow());
    EXPECT_EQ(select.nextString(), QStringLiteral("USER_PICTURE"));
    EXPECT_EQ(select.nextString(),
        QStringLiteral("CREATE TABLE USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
                       "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) "
                       "REFERENCES USER (USER_ID))"));
    // An INTEGER PRIMARY KEY is the row id itself, so SQLite makes no automatic index for it and
    // the table is the only entry.
    EXPECT_FALSE(select.nextRow());
}

TEST_F(UserPictureDaoTest, StoresFindsReplacesCountsAndDeletes)
{
    EXPECT_TRUE(m_dao.findUserPictureByUserId(1).isNull());
    // -1 stands for "no picture", which leaves 0 free as a real time.
    EXPECT_EQ(m_dao.userPictureLastModifiedUtcMillisByUserId(1), -1);
    EXPECT_EQ(m_dao.userPictureCount(), 0);

    // The image bytes hold zeros and bytes above 0x7f: they must come back unchanged.
    const QByteArray image = QByteArray::fromHex("00ff00fe8000017f");
    m_dao.insertOrReplaceUserPicture(UserPicture(1, image, UserPictureProperties(), 10, 20));
    m_dao.insertOrReplaceUserPicture(makePicture(2, 30));
    const UserPicture found = m_dao.findUserPictureByUserId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.userId(), 1);
    EXPECT_EQ(found.imageData(), image);
    EXPECT_EQ(found.createdUtcMillis(), 10);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 20);
    EXPECT_EQ(m_dao.userPictureLastModifiedUtcMillisByUserId(1), 20);
    EXPECT_EQ(m_dao.userPictureCount(), 2);

    // The new time 0 is older than the stored 20 and still wins: replacing does not compare times.
    // The count stays at 2, as the row is replaced and not added.
    m_dao.insertOrReplaceUserPicture(
        UserPicture(1, QByteArray("new"), UserPictureProperties(), 11, 0));
    EXPECT_EQ(m_dao.userPictureCount(), 2);
    EXPECT_EQ(m_dao.findUserPictureByUserId(1).imageData(), QByteArray("new"));
    // A stored time of 0 is a time, not "no picture".
    EXPECT_EQ(m_dao.userPictureLastModifiedUtcMillisByUserId(1), 0);

    m_dao.deleteUserPictureByUserId(1);
    // Deleting a picture that does not exist changes nothing and does not throw.
    m_dao.deleteUserPictureByUserId(99);
    EXPECT_TRUE(m_dao.findUserPictureByUserId(1).isNull());
    EXPECT_EQ(m_dao.userPictureLastModifiedUtcMillisByUserId(1), -1);
    EXPECT_EQ(m_dao.userPictureCount(), 1);
}

TEST_F(UserPictureDaoTest, AnEmptyImageIsStoredAsAnEmptyBlob)
{
    m_dao.insertOrReplaceUserPicture(makePicture(4, 5, QByteArray()));
    const UserPicture found = m_dao.findUserPictureByUserId(4);
    // An empty image is still a picture: the row is found and only its data is empty.
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.imageData().isEmpty());
}

TEST_F(UserPictureDaoTest, ChecksumInputIsSixteenLittleEndianBytesPerPicture)
{
    m_dao.insertOrReplaceUserPicture(makePicture(5, 300));
    // The bytes are written out so that this check does not depend on sha1OfPairs. The id 5
    // becomes 05 and seven zero bytes; the time 300 is 0x012c and becomes 2c 01 and six zero
    // bytes.
    const QByteArray expectedInput = QByteArray::fromHex("0500000000000000"
                                                         "2c01000000000000");
    EXPECT_EQ(m_dao.usersPicturesChecksumByUsersIds(FlatSet<qint64> { 5 }),
        QCryptographicHash::hash(expectedInput, QCryptographicHash::Sha1));
    // An empty set gives the SHA-1 of no input, not an empty array.
    EXPECT_EQ(m_dao.usersPicturesChecksumByUsersIds(FlatSet<qint64> {}),
        QByteArray::fromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

// One case of the digest suite: what is stored, which users are asked for and what should be
// hashed.
struct ChecksumCase
{
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits only.
    const char* name;
    // Stored in the order listed, which may differ from the id order on purpose.
    QList<IdAndTime> storedPictures;
    FlatSet<qint64> requestedIds;
    // The expected input of the digest, already in ascending id order.
    QList<IdAndTime> hashedPairs;
};

class UserPictureChecksumTest : public UserPictureDaoTest,
                                public ::testing::WithParamInterface<ChecksumCase>
{
};

TEST_P(UserPictureChecksumTest, HashesThePicturesOfTheListedUsersInAscendingId)
{
    for (const IdAndTime& picture : GetParam().storedPictures) {
        m_dao.insertOrReplaceUserPicture(makePicture(picture.first, picture.second));
    }
    const QByteArray digest = m_dao.usersPicturesChecksumByUsersIds(GetParam().requestedIds);
    // The digest is the 20 raw bytes of a SHA-1, not its 40 hex digits.
    EXPECT_EQ(digest.size(), 20);
    EXPECT_EQ(digest, sha1OfPairs(GetParam().hashedPairs));
}

// Listed users without a picture add no bytes: asking for 4, 5 and 6 with a picture for 5 alone
// hashes just 16 bytes. Ids are ordered as signed numbers, so -4 comes before 2, and the last case
// takes id and time to the limits of 64 bits.
INSTANTIATE_TEST_SUITE_P(Sets, UserPictureChecksumTest,
    ::testing::Values(ChecksumCase { "EmptySetMatchesNothing", { { 1, 5 } }, {}, {} },
        ChecksumCase {
            "UsersWithoutPictureAddNothing", { { 5, 300 } }, { 4, 5, 6 }, { { 5, 300 } } },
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

TEST_F(UserPictureDaoTest, ChecksumFollowsPictureChanges)
{
    m_dao.insertOrReplaceUserPicture(makePicture(1, 100));
    // User 2 has no picture yet, so at first only the picture of user 1 counts.
    const FlatSet<qint64> ids { 1, 2 };
    const QByteArray before = m_dao.usersPicturesChecksumByUsersIds(ids);

    // Only the time changes, by one millisecond, and that alone must give another digest.
    m_dao.insertOrReplaceUserPicture(makePicture(1, 101));
    const QByteArray restored = m_dao.usersPicturesChecksumByUsersIds(ids);
    EXPECT_NE(restored, before);

    m_dao.insertOrReplaceUserPicture(makePicture(2, 5));
    const QByteArray added = m_dao.usersPicturesChecksumByUsersIds(ids);
    EXPECT_NE(added, restored);

    m_dao.deleteUserPictureByUserId(2);
    // The digest depends on the rows present now and not on their history: without picture 2 it
    // returns to its earlier value.
    EXPECT_EQ(m_dao.usersPicturesChecksumByUsersIds(ids), restored);
}

TEST_F(UserPictureDaoTest, ChecksumOfAHugeSetRunsAsOneStatement)
{
    QList<qint64> ids;
    // The ids are multiples of 7 from 7 to 1400000, far more than SQLite's default limit for bound
    // parameters, so one placeholder per id would not do. The only two pictures belong to the
    // first and the last id, so a set cut short at either end would change the digest.
    for (qint64 id = 1; id <= 200000; ++id) {
        ids.append(id * 7);
    }
    m_dao.insertOrReplaceUserPicture(makePicture(7, 1));
    m_dao.insertOrReplaceUserPicture(makePicture(1400000, 2));
    EXPECT_EQ(m_dao.usersPicturesChecksumByUsersIds(FlatSet<qint64>(ids)),
        sha1OfPairs({ { 7, 1 }, { 1400000, 2 } }));
}

TEST_F(UserPictureDaoWithForeignKeysTest, APictureNeedsAStoredUser)
{
    // The reference is checked by the insert itself, not at the commit, so the DAO call throws.
    // Once user 8 is stored, the same picture is accepted.
    EXPECT_THROW(m_dao.insertOrReplaceUserPicture(makePicture(8, 1)), DataLayerException);
    EXPECT_EQ(m_dao.userPictureCount(), 0);

    m_userDao.insertOrReplaceUser(User(8, QStringLiteral("u"), QStringLiteral("h"),
        UserStatus::Active, false, UserProperties(), 1, 1));
    m_dao.insertOrReplaceUserPicture(makePicture(8, 1));
    EXPECT_EQ(m_dao.userPictureCount(), 1);
}

} // namespace
