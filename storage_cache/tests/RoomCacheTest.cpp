/*
 * Runs a RoomCache over the room table of a test storage and compares the two after writes,
 * deletes and reads. Writes go through m_cache, while table() reads the same rows directly, so a
 * write that reached only one of them shows as a difference. The text from toString() tells
 * whether the cache has loaded its room set, and with how many rooms.
 */
#include "storage_cache/src/impl/RoomCache.h"

#include "model/users_rooms/src/RoomSet.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using storage_cache_test::makeRoom;

QList<qint64> idsOf(const RoomSet& rooms)
{
    QList<qint64> ids;
    for (const Room& room : rooms.rooms()) {
        ids.append(room.roomId());
    }
    return ids;
}

class RoomCacheTest : public ::testing::Test
{
protected:
    RoomCacheTest()
        : m_cache(m_storage.storage()->roomDao())
    { }

    RoomDao* table() const { return m_storage.storage()->roomDao(); }

    storage_cache_test::CacheTestStorage m_storage;
    // Built from m_storage's room table, so it has to be declared after m_storage; it is also
    // destroyed before it.
    storage_cache_impl::RoomCache m_cache;
};

TEST_F(RoomCacheTest, ADeletedRoomIsGoneFromFindAndFromTheSet)
{
    m_cache.insertOrReplaceRoom(makeRoom(3));
    m_cache.insertOrReplaceRoom(makeRoom(1));
    m_cache.deleteRoomByRoomId(3);

    EXPECT_TRUE(m_cache.findRoomByRoomId(3).isNull());
    EXPECT_EQ(idsOf(m_cache.selectAllRooms()), QList<qint64>({ 1 }));
    EXPECT_TRUE(table()->findRoomByRoomId(3).isNull());
}

TEST_F(RoomCacheTest, StoringARoomAgainReplacesItInPlace)
{
    m_cache.insertOrReplaceRoom(makeRoom(1));
    m_cache.insertOrReplaceRoom(makeRoom(2));
    m_cache.insertOrReplaceRoom(makeRoom(3));
    const Room renamed = makeRoom(2, QStringLiteral("renamed"));
    m_cache.insertOrReplaceRoom(renamed);

    // The ids were stored as 1, 2, 3 and then 2 again: the order stays 1, 2, 3, with no fourth
    // entry and no move to the end.
    EXPECT_EQ(idsOf(m_cache.selectAllRooms()), QList<qint64>({ 1, 2, 3 }));
    EXPECT_EQ(m_cache.findRoomByRoomId(2), renamed);
    EXPECT_EQ(table()->findRoomByRoomId(2), renamed);
    EXPECT_EQ(m_cache.toString(), QStringLiteral("RoomCache[m_roomSetPtr->size()=3]"));
}

TEST_F(RoomCacheTest, NextRoomIdGoesToTheTableWithoutLoadingIt)
{
    const qint64 first = m_cache.nextRoomId();
    EXPECT_EQ(m_cache.nextRoomId(), first + 1);
    EXPECT_EQ(m_cache.toString(), QStringLiteral("RoomCache[]"));
}

TEST_F(RoomCacheTest, ACallerChangingItsCopyOfTheSetLeavesTheCacheAlone)
{
    m_cache.insertOrReplaceRoom(makeRoom(1));
    RoomSet copy = m_cache.selectAllRooms();
    copy.removeByRoomId(1);
    copy.insert(makeRoom(5));
    EXPECT_EQ(idsOf(m_cache.selectAllRooms()), QList<qint64>({ 1 }));
}

TEST_F(RoomCacheTest, AnswersEveryReadAsTheTableDoesAfterARandomSequenceOfWrites)
{
    // The fixed seed repeats the same sequence on each run, so a reported step can be reached
    // again.
    std::mt19937 random(77);
    for (int step = 0; step < 200; ++step) {
        const qint64 roomId = 1 + qint64(random() % 8);
        if (random() % 3 == 0) {
            m_cache.deleteRoomByRoomId(roomId);
        } else {
            m_cache.insertOrReplaceRoom(
                makeRoom(roomId, QStringLiteral("name %1").arg(qint64(random() % 5))));
        }
        ASSERT_EQ(m_cache.selectAllRooms().rooms(), table()->selectAllRooms().rooms())
            << "step " << step;
        // Writes use ids 1 to 8, so 0 and 9 compare the answers for rooms that were not stored at
        // any step.
        for (qint64 id = 0; id <= 9; ++id) {
            ASSERT_EQ(m_cache.findRoomByRoomId(id), table()->findRoomByRoomId(id));
        }
    }
}

} // namespace
