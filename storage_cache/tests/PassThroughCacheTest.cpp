/*
 * Checks that the caches for user pictures, room pictures and local data items pass their calls on
 * to the table and keep no answers. The fixture builds each cache on a DAO of one test storage and
 * gives the tests that same DAO for direct access. The tests write and delete through either side,
 * then compare what both answer, so a remembered value would show as a difference. Calls to
 * clear() in between must change nothing.
 */
#include "model/text_messages/src/LocalDataItem.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/RoomPictureDao.h"
#include "storage/src/UserPictureDao.h"
#include "storage_cache/src/impl/LocalDataItemCache.h"
#include "storage_cache/src/impl/RoomPictureCache.h"
#include "storage_cache/src/impl/UserPictureCache.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

bool samePicture(const UserPicture& a, const UserPicture& b)
{
    // The null state is compared as well, so two lookups of a user without a picture count as
    // equal.
    return a.isNull() == b.isNull() && a.userId() == b.userId() && a.imageData() == b.imageData()
        && a.createdUtcMillis() == b.createdUtcMillis()
        && a.lastModifiedUtcMillis() == b.lastModifiedUtcMillis();
}

bool samePicture(const RoomPicture& a, const RoomPicture& b)
{
    return a.isNull() == b.isNull() && a.roomId() == b.roomId() && a.imageData() == b.imageData()
        && a.createdUtcMillis() == b.createdUtcMillis()
        && a.lastModifiedUtcMillis() == b.lastModifiedUtcMillis();
}

bool sameItem(const LocalDataItem& a, const LocalDataItem& b)
{
    return a.isNull() == b.isNull() && a.localDataItemId() == b.localDataItemId()
        && a.dataType() == b.dataType() && a.data() == b.data();
}

class PassThroughCacheTest : public ::testing::Test
{
protected:
    PassThroughCacheTest()
        : m_userPictures(m_storage.storage()->userPictureDao())
        , m_roomPictures(m_storage.storage()->roomPictureDao())
        , m_localDataItems(m_storage.storage()->localDataItemDao())
    {
        m_storage.storeReferencedRows(3);
    }

    // The DAO the cache was built on, so a write here reaches the table without a call to the
    // cache.
    UserPictureDao* userPictureTable() const { return m_storage.storage()->userPictureDao(); }
    RoomPictureDao* roomPictureTable() const { return m_storage.storage()->roomPictureDao(); }
    LocalDataItemDao* localDataItemTable() const { return m_storage.storage()->localDataItemDao(); }

    // Must stay above the caches: members are built in the order declared and the caches take
    // their DAOs from it. In destruction it then outlives them.
    storage_cache_test::CacheTestStorage m_storage;
    storage_cache_impl::UserPictureCache m_userPictures;
    storage_cache_impl::RoomPictureCache m_roomPictures;
    storage_cache_impl::LocalDataItemCache m_localDataItems;
};

TEST_F(PassThroughCacheTest, UserPicturesAnswerExactlyAsTheTableAndRememberNothing)
{
    const FlatSet<qint64> ids { 1, 2, 3 };
    // Asks both sides anew at each call. Id 4 never gets a picture, so a miss is compared in each
    // round.
    auto expectSameAsTable = [&] {
        for (qint64 id : { 1, 2, 3, 4 }) {
            EXPECT_TRUE(samePicture(m_userPictures.findUserPictureByUserId(id),
                userPictureTable()->findUserPictureByUserId(id)));
            EXPECT_EQ(m_userPictures.userPictureLastModifiedUtcMillisByUserId(id),
                userPictureTable()->userPictureLastModifiedUtcMillisByUserId(id));
        }
        EXPECT_EQ(m_userPictures.usersPicturesChecksumByUsersIds(ids),
            userPictureTable()->usersPicturesChecksumByUsersIds(ids));
        EXPECT_EQ(m_userPictures.userPictureCount(), userPictureTable()->userPictureCount());
    };
    // Runs on the empty table first: a cache that kept misses would hold ids 1 to 4 as absent and
    // fail the later rounds.
    expectSameAsTable();
    EXPECT_TRUE(m_userPictures.findUserPictureByUserId(1).isNull());
    // The answer for a user without a picture is -1.
    EXPECT_EQ(m_userPictures.userPictureLastModifiedUtcMillisByUserId(1), -1);

    m_userPictures.insertOrReplaceUserPicture(UserPicture(1, "png-1", {}, 10, 11));
    // Written behind the cache's back: seen at once, since nothing is kept.
    userPictureTable()->insertOrReplaceUserPicture(UserPicture(2, "png-2", {}, 20, 21));
    expectSameAsTable();
    EXPECT_EQ(m_userPictures.findUserPictureByUserId(2).imageData(), QByteArray("png-2"));
    EXPECT_EQ(m_userPictures.userPictureCount(), 2);

    m_userPictures.deleteUserPictureByUserId(1);
    // Clearing the cache must leave the table alone: the picture of user 2 is still counted below.
    m_userPictures.clear();
    expectSameAsTable();
    EXPECT_TRUE(userPictureTable()->findUserPictureByUserId(1).isNull());
    EXPECT_EQ(m_userPictures.userPictureCount(), 1);
}

TEST_F(PassThroughCacheTest, RoomPicturesAnswerExactlyAsTheTableAndRememberNothing)
{
    const FlatSet<qint64> ids { 1, 2, 3 };
    auto expectSameAsTable = [&] {
        for (qint64 id : { 1, 2, 3, 4 }) {
            EXPECT_TRUE(samePicture(m_roomPictures.findRoomPictureByRoomId(id),
                roomPictureTable()->findRoomPictureByRoomId(id)));
            EXPECT_EQ(m_roomPictures.roomPictureLastModifiedUtcMillisByRoomId(id),
                roomPictureTable()->roomPictureLastModifiedUtcMillisByRoomId(id));
        }
        EXPECT_EQ(m_roomPictures.roomPicturesChecksumByRoomIds(ids),
            roomPictureTable()->roomPicturesChecksumByRoomIds(ids));
        EXPECT_EQ(m_roomPictures.roomPictureCount(), roomPictureTable()->roomPictureCount());
    };
    expectSameAsTable();
    m_roomPictures.insertOrReplaceRoomPicture(RoomPicture(1, "png-1", {}, 10, 11));
    // Goes past the cache, which has already answered that room 3 has no picture.
    roomPictureTable()->insertOrReplaceRoomPicture(RoomPicture(3, "png-3", {}, 30, 31));
    expectSameAsTable();
    EXPECT_EQ(m_roomPictures.findRoomPictureByRoomId(3).imageData(), QByteArray("png-3"));

    // Deletes through the cache a row that was written past it, leaving only the picture of room
    // 1.
    m_roomPictures.deleteRoomPictureByRoomId(3);
    m_roomPictures.clear();
    expectSameAsTable();
    EXPECT_EQ(m_roomPictures.roomPictureCount(), 1);
}

TEST_F(PassThroughCacheTest, LocalDataItemsAnswerExactlyAsTheTableAndRememberNothing)
{
    const LocalDataItemDataType readTimestamps = LocalDataItemDataType::TextMessagesReadTimestamps;
    EXPECT_TRUE(m_localDataItems.findLocalDataItemByLocalDataItemId(1).isNull());
    EXPECT_TRUE(m_localDataItems.selectLocalDataItemsByDataType(readTimestamps, -1).isEmpty());

    const qint64 first = m_localDataItems.nextLocalDataItemId();
    // Both sides draw on one counter: if the cache is given n, the table gives n + 1 next. If the
    // cache numbered items on its own, both could give out the same id and one item would replace
    // the other.
    EXPECT_EQ(localDataItemTable()->nextLocalDataItemId(), first + 1);
    m_localDataItems.insertOrReplaceLocalDataItem(LocalDataItem(first, readTimestamps, "a"));
    localDataItemTable()->insertOrReplaceLocalDataItem(
        LocalDataItem(first + 1, readTimestamps, "b"));

    // Two rows are stored, so 1 lies below their number and 2 equals it, while -1 and 0 are the
    // edge values. The table's own answer is the expectation, so a limit altered on the way can
    // show.
    for (int limit : { -1, 0, 1, 2 }) {
        const QList<LocalDataItem> viaCache
            = m_localDataItems.selectLocalDataItemsByDataType(readTimestamps, limit);
        const QList<LocalDataItem> viaTable
            = localDataItemTable()->selectLocalDataItemsByDataType(readTimestamps, limit);
        // Has to stop the test on a difference, as the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(viaCache.size(), viaTable.size()) << limit;
        for (qsizetype i = 0; i < viaCache.size(); ++i) {
            EXPECT_TRUE(sameItem(viaCache.at(i), viaTable.at(i)));
        }
    }
    EXPECT_TRUE(sameItem(m_localDataItems.findLocalDataItemByLocalDataItemId(first + 1),
        LocalDataItem(first + 1, readTimestamps, "b")));

    // Removes one item only, so that the delete by type further down still has first + 1 to
    // remove.
    m_localDataItems.deleteLocalDataItemByLocalDataItemId(first);
    m_localDataItems.clear();
    EXPECT_TRUE(localDataItemTable()->findLocalDataItemByLocalDataItemId(first).isNull());
    m_localDataItems.deleteLocalDataItemsByDataType(readTimestamps);
    EXPECT_TRUE(localDataItemTable()->selectLocalDataItemsByDataType(readTimestamps, -1).isEmpty());
}

TEST_F(PassThroughCacheTest, PrintTheirClassNamesWithAFixedBody)
{
    EXPECT_EQ(m_userPictures.toString(), QStringLiteral("UserPictureCache[0]"));
    EXPECT_EQ(m_roomPictures.toString(), QStringLiteral("RoomPictureCache[0]"));
    EXPECT_EQ(m_localDataItems.toString(), QStringLiteral("LocalDataItemCache[Empty]"));
    // A stored picture leaves the text at [0], so that number is not a count of rows.
    m_userPictures.insertOrReplaceUserPicture(UserPicture(1, "png", {}, 1, 1));
    EXPECT_EQ(m_userPictures.toString(), QStringLiteral("UserPictureCache[0]"));
}

} // namespace
