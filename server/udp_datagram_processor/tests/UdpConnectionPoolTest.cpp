/*
 * Checks the pool's lookups by session id, hash and user, the stream numbers of a connection, and
 * the choice of receivers for an audio frame. The pool tests create and delete records directly.
 * The dispatcher tests fill a pool with sessions, hand the dispatcher a membership map and ask it
 * for connections, with no datagram sent. Ids and hashes are built from small numbers, so a test
 * can speak of a session by its number.
 */
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"

#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpDatagramDispatcher.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

using namespace udp_datagram_processor_impl;

namespace {

// The letter is 'a' + n, so session 1 has 32 times 'b'.
QByteArray sessionId(int n) { return QByteArray(32, char('a' + n)); }

// Other letters and another length than the id, so a key looked up in the wrong index finds
// nothing.
QByteArray sessionHash(int n) { return QByteArray(16, char('A' + n)); }

UserToRoomRelationSet memberships(const QList<std::pair<qint64, qint64>>& userRoomPairs)
{
    QList<UserToRoomRelation> relations;
    for (const auto& [userId, roomId] : userRoomPairs) {
        relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    }
    return UserToRoomRelationSet(relations);
}

TEST(UdpConnectionPoolTest, FindsConnectionsByEveryIndexAndForgetsDeletedOnes)
{
    UdpConnectionPool pool(nullptr);
    pool.createUdpConnection(7, sessionId(1), sessionHash(1));
    // A second session of user 7, because one user may have several connections at once.
    pool.createUdpConnection(7, sessionId(2), sessionHash(2));
    pool.createUdpConnection(8, sessionId(3), sessionHash(3));

    UdpConnection* first = pool.findUdpConnectionByUserSessionId(sessionId(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.findUdpConnectionByUserSessionIdHash(sessionHash(1)), first);
    EXPECT_EQ(first->userId(), 7);
    EXPECT_EQ(pool.udpConnectionsByUserId(7).size(), 2);
    EXPECT_TRUE(pool.udpConnectionsByUserId(7).contains(first));
    // A fresh record: the user's own empty summary (not null), no key, no address, echo off.
    EXPECT_FALSE(first->userIntercomSummary().isNull());
    EXPECT_EQ(first->userIntercomSummary().userId(), 7);
    EXPECT_TRUE(first->udpCryptKey().isEmpty());
    EXPECT_FALSE(first->hasClientAddress());
    EXPECT_FALSE(first->isVoiceEchoEnabled());

    // Deletion has to reach all three indexes: session 1 is gone by id and by hash, user 7 drops
    // from two connections to one, and the pool from three to two.
    pool.deleteUdpConnectionByUserSessionId(sessionId(1));
    EXPECT_EQ(pool.findUdpConnectionByUserSessionId(sessionId(1)), nullptr);
    EXPECT_EQ(pool.findUdpConnectionByUserSessionIdHash(sessionHash(1)), nullptr);
    EXPECT_EQ(pool.udpConnectionsByUserId(7).size(), 1);
    EXPECT_EQ(pool.udpConnectionCount(), 2);
    EXPECT_EQ(pool.findUdpConnectionByUserSessionId(QByteArray()), nullptr);
}

TEST(UdpConnectionPoolTest, RefusesDuplicatesAndUnknownDeletionsWithTheirLogLines)
{
    UdpConnectionPool pool(nullptr);
    pool.createUdpConnection(7, sessionId(1), sessionHash(1));
    UdpConnection* original = pool.findUdpConnectionByUserSessionId(sessionId(1));
    test_support::LogCapture log;

    // The same id with another user and another hash: a refused creation must leave nothing behind
    // in the other two indexes either, which the lookups for hash 5 and user 9 show.
    pool.createUdpConnection(9, sessionId(1), sessionHash(5));
    EXPECT_EQ(
        log.criticalCount("This UdpConnectionPool contains UdpConnection with given userSessionId"),
        1);
    EXPECT_EQ(pool.findUdpConnectionByUserSessionId(sessionId(1)), original);
    EXPECT_EQ(pool.findUdpConnectionByUserSessionIdHash(sessionHash(5)), nullptr);
    EXPECT_TRUE(pool.udpConnectionsByUserId(9).isEmpty());

    pool.deleteUdpConnectionByUserSessionId(sessionId(1));
    // The record is already gone, so this second call logs the one critical line; the first
    // deletion logs none.
    pool.deleteUdpConnectionByUserSessionId(sessionId(1));
    EXPECT_EQ(log.criticalCount("UdpConnection not found by userSessionId"), 1);
    EXPECT_EQ(pool.udpConnectionCount(), 0);
}

TEST(UdpConnectionTest, StreamNumbersStartAtOneInAFreshProcessAndStayWithTheirRoom)
{
    // In this style the child runs the test binary anew, so the counter starts fresh there
    // whatever numbers other tests have drawn in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first connection draws 1 for room -1 and keeps it, then 2 for room 40. The second draws
    // 3 for its own room -1: the counter is shared, while the numbers are remembered per
    // connection and room. Exit code 2 reports a mismatch.
    EXPECT_EXIT(
        {
            UdpConnection first(1, sessionId(1), sessionHash(1));
            UdpConnection second(2, sessionId(2), sessionHash(2));
            const bool isRight = first.ssrcByRoomId(-1) == 1 && first.ssrcByRoomId(-1) == 1
                && first.ssrcByRoomId(40) == 2 && second.ssrcByRoomId(-1) == 3
                && first.ssrcByRoomId(40) == 2;
            std::exit(isRight ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

struct ReceiverCase
{
    const char* name;
    QList<std::pair<qint64, qint64>> memberships;
    // Per session 1 to 4 (users 1, 2, 2, 3): the rooms it listens in.
    QList<QList<qint64>> listenRoomIds;
    bool isSenderEchoOn;
    QList<qint64> targetRoomIds;
    // Session numbers; session 1 (user 1) sends.
    QList<int> expectedReceivers;
    // Lets gtest name the row in its output instead of dumping the bytes of the struct.
    friend void PrintTo(const ReceiverCase& row, std::ostream* out) { *out << row.name; }
};

class UdpDatagramDispatcherTest : public testing::TestWithParam<ReceiverCase>
{
};

TEST_P(UdpDatagramDispatcherTest, PicksTheListeningSessionsOfTheTargetRoomsMembers)
{
    const ReceiverCase& row = GetParam();
    UdpConnectionPool pool(nullptr);
    UdpDatagramDispatcher dispatcher(&pool, nullptr);
    const qint64 userIds[] = { 1, 2, 2, 3 };
    for (int i = 0; i < 4; ++i) {
        pool.createUdpConnection(userIds[i], sessionId(i + 1), sessionHash(i + 1));
        // value(i) gives an empty list past the end, so a row with no lists at all means that
        // nobody listens.
        pool.findUdpConnectionByUserSessionId(sessionId(i + 1))
            ->setUserIntercomSummary(
                UserIntercomSummary(userIds[i], row.listenRoomIds.value(i), {}, {}, {}));
    }
    UdpConnection* sender = pool.findUdpConnectionByUserSessionId(sessionId(1));
    sender->setVoiceEchoEnabled(row.isSenderEchoOn);
    dispatcher.setUserToRoomRelations(memberships(row.memberships));

    // Connections are turned back into session numbers; one returned twice would appear twice here
    // and fail the comparison.
    QList<int> receivers;
    for (const UdpConnection* connection : dispatcher.audioReceivers(sender, row.targetRoomIds)) {
        for (int i = 0; i < 4; ++i) {
            if (connection->userSessionId() == sessionId(i + 1)) {
                receivers.append(i + 1);
            }
        }
    }
    // The order of the receivers is not part of the check.
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, row.expectedReceivers);
}

// Membership and listening are tested against the target rooms separately. In the fifth row user 3
// is a member of room 10 and listens in room 11; both are targets, so session 4 receives although
// neither room alone has it as member and listener.
const ReceiverCase kReceiverCases[] = {
    { "both sessions of a listening user receive", { { 1, 10 }, { 2, 10 } },
        { { 10 }, { 10 }, { 10 }, {} }, false, { 10 }, { 2, 3 } },
    { "the sender itself only with voice echo on", { { 1, 10 }, { 2, 10 } },
        { { 10 }, { 10 }, {}, {} }, true, { 10 }, { 1, 2 } },
    { "no echo: the sender is left out", { { 1, 10 } }, { { 10 } }, false, { 10 }, {} },
    { "a listener who left the room gets nothing", { { 1, 10 }, { 3, 11 } }, { {}, {}, {}, { 10 } },
        false, { 10 }, {} },
    { "member of one target room, listening in another", { { 1, 10 }, { 3, 10 } },
        { {}, {}, {}, { 11 } }, false, { 10, 11 }, { 4 } },
    { "a member in several target rooms receives once", { { 2, 10 }, { 2, 11 } },
        { {}, { 10, 11 }, {}, {} }, false, { 10, 11 }, { 2 } },
    { "members that do not listen get nothing", { { 1, 10 }, { 2, 10 }, { 3, 10 } }, {}, false,
        { 10 }, {} },
    { "rooms unknown to the membership map add nothing", { { 2, 10 } }, { {}, { 12 }, {}, {} },
        false, { 12 }, {} },
    { "no target rooms", { { 2, 10 } }, { {}, { 10 }, {}, {} }, false, {}, {} },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, UdpDatagramDispatcherTest, testing::ValuesIn(kReceiverCases), test_support::CaseName());

TEST(UdpDatagramDispatcherTest, NewMembershipsReplaceTheWholeMap)
{
    UdpConnectionPool pool(nullptr);
    UdpDatagramDispatcher dispatcher(&pool, nullptr);
    pool.createUdpConnection(2, sessionId(2), sessionHash(2));
    dispatcher.setUserToRoomRelations(memberships({ { 2, 10 } }));
    EXPECT_EQ(dispatcher.udpConnectionsByRoomIds(QList<qint64> { 10 }).size(), 1);
    // Adding to the old map instead of replacing it would leave user 2 in room 10, and the next
    // lookup would still return a connection.
    dispatcher.setUserToRoomRelations(memberships({ { 2, 11 } }));
    EXPECT_TRUE(dispatcher.udpConnectionsByRoomIds(QList<qint64> { 10 }).isEmpty());
    EXPECT_EQ(dispatcher.udpConnectionsByRoomIds(QList<qint64> { 11 }).size(), 1);
}

} // namespace
