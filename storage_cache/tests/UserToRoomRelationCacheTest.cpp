/*
 * Drives a membership cache over a table of its own, writing through the cache and comparing its
 * answers with expected lists or with what the table's DAO says. Most writes go through store(),
 * while table() reads or writes around the cache, which is how a test tells a remembered answer
 * from a fresh one. The last test replaces hand-picked cases with a seeded random run that checks
 * the cache against the table after each write.
 */
#include "storage_cache/src/impl/UserToRoomRelationCache.h"

#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

using Pair = std::pair<qint64, qint64>;

UserToRoomRelation membership(qint64 userId, qint64 roomId, bool isModerator = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    return UserToRoomRelation(userId, roomId, properties);
}

// Keeps the order in which the set yields its relations, so a comparison with an expected list
// checks the order as well as the content.
QList<Pair> pairsOf(const UserToRoomRelationSet& relations)
{
    QList<Pair> pairs;
    for (const UserToRoomRelation& relation : relations.relations()) {
        pairs.append({ relation.userId(), relation.roomId() });
    }
    return pairs;
}

class UserToRoomRelationCacheTest : public ::testing::Test
{
protected:
    UserToRoomRelationCacheTest()
        : m_cache(m_storage.storage()->userToRoomRelationDao())
    {
        // Memberships refer to other rows, so those are stored before a test writes its first one.
        // The user and room ids the tests write stay within 1 to 6.
        m_storage.storeReferencedRows(6);
    }

    // Goes around the cache: a read shows what is really stored, and a write is one the cache is
    // not told about.
    UserToRoomRelationDao* table() const { return m_storage.storage()->userToRoomRelationDao(); }

    void store(const QList<Pair>& pairs)
    {
        for (const Pair& pair : pairs) {
            m_cache.insertOrReplaceUserToRoomRelation(membership(pair.first, pair.second));
        }
    }

    storage_cache_test::CacheTestStorage m_storage;
    // Declared after m_storage because it is built from that storage's DAO; members are destroyed
    // in reverse, so the cache also goes first.
    storage_cache_impl::UserToRoomRelationCache m_cache;
};

TEST_F(UserToRoomRelationCacheTest, AUserSharingTwoRoomsWithAnotherListsItOnceWithItself)
{
    // User 4 is in rooms 1 and 2. Room 1 holds 1 and 4, room 2 holds 1, 2 and 4, so the union is
    // 1, 2, 4 with user 1 named once. User 5 is alone in room 3.
    store({ { 1, 1 }, { 1, 2 }, { 4, 1 }, { 4, 2 }, { 2, 2 }, { 5, 3 } });

    EXPECT_EQ(m_cache.userIdsByMutualRooms(4).list(), QList<qint64>({ 1, 2, 4 }));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(5).list(), QList<qint64>({ 5 }));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(4).list(), table()->userIdsByMutualRooms(4).list());
}

TEST_F(UserToRoomRelationCacheTest, AUserWithoutRoomsHasOnlyItselfUntilAddedToARoom)
{
    store({ { 1, 1 }, { 2, 1 } });
    // Asking before the insert matters: it gives the cache an answer for user 3 that the insert
    // then makes stale.
    EXPECT_EQ(m_cache.userIdsByMutualRooms(3).list(), QList<qint64>({ 3 }));

    // The insert drops the remembered answer, so the room's members show at once.
    store({ { 3, 1 } });
    EXPECT_EQ(m_cache.userIdsByMutualRooms(3).list(), QList<qint64>({ 1, 2, 3 }));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(1).list(), QList<qint64>({ 1, 2, 3 }));

    // Names only user 3, yet the answer just given for user 1 must change too, from 1, 2, 3 back
    // to 1, 2.
    m_cache.deleteUserToRoomRelationByUserIdAndRoomId(3, 1);
    EXPECT_EQ(m_cache.userIdsByMutualRooms(3).list(), QList<qint64>({ 3 }));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(1).list(), QList<qint64>({ 1, 2 }));
}

TEST_F(UserToRoomRelationCacheTest, DeletingTheLastMembershipOfARoomLeavesNoTraceOfIt)
{
    store({ { 1, 1 }, { 2, 2 }, { 3, 2 } });
    m_cache.deleteUserToRoomRelationByUserIdAndRoomId(1, 1);

    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByRoomId(1).isEmpty());
    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByUserId(1).isEmpty());
    // Room 1 is asked for along with room 2, so an emptied room must add nothing to the joined
    // set.
    EXPECT_EQ(pairsOf(m_cache.selectUserToRoomRelationsByRoomIds({ 1, 2 })),
        QList<Pair>({ { 2, 2 }, { 3, 2 } }));
    EXPECT_TRUE(m_cache.findUserToRoomRelationByUserIdAndRoomId(1, 1).isNull());
}

TEST_F(UserToRoomRelationCacheTest, StoringAMembershipAgainKeepsOneWithTheNewProperties)
{
    store({ { 1, 1 }, { 2, 1 } });
    // Same user and room as a stored membership, with only the moderator flag changed, so the size
    // stays 2 instead of growing to 3.
    m_cache.insertOrReplaceUserToRoomRelation(membership(2, 1, true));

    EXPECT_EQ(m_cache.selectAllUserToRoomRelations().size(), 2);
    // The new flag is looked up by pair, by room and by user, since an old copy left behind in one
    // of these paths would not show in the others.
    EXPECT_TRUE(m_cache.findUserToRoomRelationByUserIdAndRoomId(2, 1).properties().isModerator());
    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByRoomId(1)
                    .findByUserIdAndRoomId(2, 1)
                    .properties()
                    .isModerator());
    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByUserId(2)
                    .findByUserIdAndRoomId(2, 1)
                    .properties()
                    .isModerator());
    EXPECT_EQ(m_cache.userIdsByMutualRooms(2).list(), QList<qint64>({ 1, 2 }));
}

TEST_F(UserToRoomRelationCacheTest, SelectionsByRoomIdsJoinOnlyRoomsWithMembers)
{
    // Stored out of order on purpose: the expected list below is sorted, so it cannot come from
    // insertion order.
    store({ { 3, 2 }, { 1, 2 }, { 2, 4 }, { 1, 4 } });

    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByRoomIds({}).isEmpty());
    EXPECT_TRUE(m_cache.selectUserToRoomRelationsByRoomIds({ 5, 6 }).isEmpty());
    // One set, by user and then by room.
    EXPECT_EQ(pairsOf(m_cache.selectUserToRoomRelationsByRoomIds({ 2, 4, 6 })),
        QList<Pair>({ { 1, 2 }, { 1, 4 }, { 2, 4 }, { 3, 2 } }));
}

TEST_F(UserToRoomRelationCacheTest, RemembersMutualRoomsUntilTheNextMembershipWrite)
{
    store({ { 1, 1 }, { 2, 1 } });
    EXPECT_EQ(m_cache.userIdsByMutualRooms(1).list(), QList<qint64>({ 1, 2 }));

    // Memberships added behind the cache's back stay unseen, the remembered answer too.
    table()->insertOrReplaceUserToRoomRelation(membership(3, 1));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(1).list(), QList<qint64>({ 1, 2 }));

    // Drops both the loaded memberships and the remembered answer, so the next query reads user 3
    // from the table.
    m_cache.clear();
    EXPECT_EQ(m_cache.toString(), QStringLiteral("UserToRoomRelationCache[]"));
    EXPECT_EQ(m_cache.userIdsByMutualRooms(1).list(), QList<qint64>({ 1, 2, 3 }));
}

// Every query answers as the table's own after any sequence of writes through the cache.
TEST_F(UserToRoomRelationCacheTest, AnswersEveryQueryAsTheTableDoesAfterARandomSequenceOfWrites)
{
    // A fixed seed repeats the same sequence on each run, so a reported step can be reproduced.
    std::mt19937 random(4711);
    // Writes use rooms 1 to 4 only, so these sets cover no room, rooms that may have members, a
    // mix with rooms that have none, and a room without members alone.
    const QList<FlatSet<qint64>> roomIdSets
        = { {}, { 1 }, { 2, 3 }, { 1, 2, 3, 4 }, { 4, 5, 6 }, { 7 } };
    for (int step = 0; step < 200; ++step) {
        const qint64 userId = 1 + qint64(random() % 6);
        const qint64 roomId = 1 + qint64(random() % 4);
        // About one step in three deletes, and the pair may not be stored at that moment; an
        // insert may likewise meet an existing pair and replace its flag.
        if (random() % 3 == 0) {
            m_cache.deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        } else {
            m_cache.insertOrReplaceUserToRoomRelation(
                membership(userId, roomId, random() % 2 == 0));
        }
        ASSERT_EQ(m_cache.selectAllUserToRoomRelations(), table()->selectAllUserToRoomRelations())
            << "step " << step;
        // Id 7 lies beyond the users written and 5 to 7 beyond the rooms, so misses are compared
        // as well. Asking for all ids at each step also leaves remembered answers for the next
        // write to invalidate.
        for (qint64 id = 1; id <= 7; ++id) {
            ASSERT_EQ(m_cache.selectUserToRoomRelationsByUserId(id),
                table()->selectUserToRoomRelationsByUserId(id));
            ASSERT_EQ(m_cache.selectUserToRoomRelationsByRoomId(id),
                table()->selectUserToRoomRelationsByRoomId(id));
            ASSERT_EQ(
                m_cache.userIdsByMutualRooms(id).list(), table()->userIdsByMutualRooms(id).list())
                << "step " << step << " user " << id;
            ASSERT_EQ(m_cache.findUserToRoomRelationByUserIdAndRoomId(id, roomId),
                table()->findUserToRoomRelationByUserIdAndRoomId(id, roomId));
        }
        for (const FlatSet<qint64>& roomIds : roomIdSets) {
            ASSERT_EQ(m_cache.selectUserToRoomRelationsByRoomIds(roomIds),
                table()->selectUserToRoomRelationsByRoomIds(roomIds));
        }
    }
}

} // namespace
