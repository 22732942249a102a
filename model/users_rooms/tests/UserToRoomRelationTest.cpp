/*
 * Checks the link between a user and a room at three levels: the single relation with its
 * properties, the set sorted by user and then room, and the bundle that offers lookups by user and
 * by room. A relation is identified by its pair of ids, so inserting the same pair again replaces
 * the properties. In the bundle, inserts and removals must reach the whole set and both lookups;
 * the tests check this through the selections and by calling assertConsistency, which is expected
 * to stay silent.
 */
#include "model/users_rooms/src/UserToRoomRelationBundle.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/ArgMap.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The pinned flag is the one property that varies, which gives tests two different relations with
// the same pair of ids.
UserToRoomRelation relation(qint64 userId, qint64 roomId, bool isPinned = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsPinned(isPinned);
    return UserToRoomRelation(userId, roomId, properties);
}

// Lists the id pairs in set order and leaves the properties out, so tests that care about the
// pinned flag look it up separately.
QList<std::pair<qint64, qint64>> pairsOf(const UserToRoomRelationSet& set)
{
    QList<std::pair<qint64, qint64>> pairs;
    for (const UserToRoomRelation& r : set.relations())
        pairs.append({ r.userId(), r.roomId() });
    return pairs;
}

using Pairs = QList<std::pair<qint64, qint64>>;

} // namespace

TEST(UserToRoomRelationPropertiesTest, DefaultsRoundTripAndKeys)
{
    const UserToRoomRelationProperties defaults
        = UserToRoomRelationProperties::fromByteArray(QByteArray());
    EXPECT_FALSE(defaults.isModerator());
    EXPECT_FALSE(defaults.isArchived());
    EXPECT_FALSE(defaults.isPinned());
    EXPECT_FALSE(defaults.isNotificationsMuted());
    EXPECT_EQ(defaults.personalRoomPermissions(), RoomPermissions());
    EXPECT_EQ(defaults, UserToRoomRelationProperties());

    // The pinned flag is left at false while the other flags are true, so swapping its key with
    // another flag's would show up below.
    UserToRoomRelationProperties p;
    p.setIsModerator(true);
    p.setIsArchived(true);
    p.setIsNotificationsMuted(true);
    p.setPersonalRoomPermissions(RoomPermissions::allGranted());
    EXPECT_EQ(UserToRoomRelationProperties::fromByteArray(p.toByteArray()), p);

    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(p.toByteArray(), &map));
    EXPECT_EQ(map.size(), 5);
    EXPECT_TRUE(map.getBool(1, false));
    // The fallback true is the opposite of the stored value, which proves that a false flag is
    // written and not omitted.
    EXPECT_FALSE(map.getBool(3, true));
    EXPECT_EQ(map.getByteArray(5, QByteArray()), RoomPermissions::allGranted().toByteArray());

    test_support::LogCapture log;
    // Bytes that are no map give the defaults without a message.
    EXPECT_EQ(UserToRoomRelationProperties::fromByteArray(QByteArray::fromHex("04")),
        UserToRoomRelationProperties());
    EXPECT_EQ(log.texts().size(), 0);

    EXPECT_EQ(UserToRoomRelationProperties().toString(),
        QStringLiteral(
            "QString UserToRoomRelationProperties[m_isModerator=false, m_isArchived=false, "
            "m_isPinned=false, m_isNotificationsMuted=false, m_personalRoomPermissions=")
            + RoomPermissions().toString() + QLatin1Char(']'));
}

TEST(UserToRoomRelationTest, NullEqualityAndSameEntities)
{
    const UserToRoomRelation null;
    const UserToRoomRelation zero(0, 0, UserToRoomRelationProperties());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(zero, null);
    // isSameEntities compares the two ids and ignores the null state: a null relation has ids 0
    // and 0. Plain equality does tell the two apart.
    EXPECT_TRUE(zero.isSameEntities(null));
    EXPECT_NE(relation(1, 2, true), relation(1, 2, false));
    EXPECT_TRUE(relation(1, 2, true).isSameEntities(relation(1, 2, false)));
    // The ids are compared by role, so user 1 in room 2 is not the same as user 2 in room 1.
    EXPECT_FALSE(relation(1, 2).isSameEntities(relation(2, 1)));

    EXPECT_EQ(null.toString(), QStringLiteral("QString UserToRoomRelation[Null]"));
    EXPECT_EQ(relation(3, 4).toString(),
        QStringLiteral("QString UserToRoomRelation[m_userId=3, m_roomId=4, m_properties=")
            + relation(3, 4).properties().toString() + QLatin1Char(']'));
}

TEST(UserToRoomRelationTest, HashCodeHashesNullFlagIdsAndPropertyBytes)
{
    const UserToRoomRelation r = relation(3, 4, true);
    // The hashed bytes are one null flag, the user id and the room id as eight bytes each with the
    // lowest byte first, and then the properties. Id 3 therefore begins with 03, followed by seven
    // zero bytes. A change to the stored form of the properties changes the hash as well.
    QByteArray bytes = QByteArray::fromHex("00"
                                           "0300000000000000"
                                           "0400000000000000");
    bytes += r.properties().toByteArray();
    EXPECT_EQ(r.hashCode(17), qHash(bytes, 17));
    EXPECT_EQ(qHash(r, 17), r.hashCode(17));

    // For a null relation the flag is 01, while the ids are zero and the properties are the
    // defaults.
    QByteArray nullBytes = QByteArray::fromHex("01"
                                               "0000000000000000"
                                               "0000000000000000");
    nullBytes += UserToRoomRelationProperties().toByteArray();
    EXPECT_EQ(UserToRoomRelation().hashCode(0), qHash(nullBytes, 0));

    EXPECT_NE(relation(3, 4, true).hashCode(0), relation(3, 4, false).hashCode(0));
    // QSet needs the hash and equality to agree: the two equal relations collapse into one, and
    // the third stays because its room differs.
    const QSet<UserToRoomRelation> set { relation(1, 2), relation(1, 2), relation(1, 3) };
    EXPECT_EQ(set.size(), 2);
}

TEST(UserToRoomRelationSetTest, OrderByUserThenRoom)
{
    // The pair 1 and 20 is given twice, so five relations become four. The user id decides first
    // and the room id second, both as signed numbers.
    const UserToRoomRelationSet set(QList<UserToRoomRelation> { relation(2, 10), relation(1, 20),
        relation(1, 10), relation(1, 20, true), relation(-1, 30) });
    EXPECT_EQ(pairsOf(set), (Pairs { { -1, 30 }, { 1, 10 }, { 1, 20 }, { 2, 10 } }));
    EXPECT_EQ(set.userIds(), (FlatSet<qint64> { -1, 1, 2 }));
    EXPECT_EQ(set.roomIds(), (FlatSet<qint64> { 10, 20, 30 }));
}

TEST(UserToRoomRelationSetTest, InsertFindRemove)
{
    UserToRoomRelationSet set;
    set.insert(relation(1, 10));
    set.insert(relation(2, 5));
    set.insert(relation(1, 11));
    // The same pair with another flag replaces the stored relation, so the set keeps three
    // entries.
    set.insert(relation(1, 10, true));
    EXPECT_EQ(pairsOf(set), (Pairs { { 1, 10 }, { 1, 11 }, { 2, 5 } }));
    EXPECT_TRUE(set.findByUserIdAndRoomId(1, 10).properties().isPinned());
    // User 1 and room 5 both occur in the set, but not together. A lookup has to match both ids in
    // one relation.
    EXPECT_TRUE(set.findByUserIdAndRoomId(1, 5).isNull());
    EXPECT_TRUE(set.findByUserIdAndRoomId(2, 10).isNull());

    // This pair is not stored either, so the removal leaves the three relations alone.
    set.removeByUserIdAndRoomId(2, 10);
    EXPECT_EQ(set.size(), 3);
    set.removeByUserIdAndRoomId(1, 11);
    EXPECT_EQ(pairsOf(set), (Pairs { { 1, 10 }, { 2, 5 } }));

    UserToRoomRelationSet many(QList<UserToRoomRelation> {
        relation(1, 10), relation(1, 11), relation(2, 10), relation(3, 12) });
    // Room 10 is held by users 1 and 2, whose relations are not neighbours in the sort order; both
    // must go.
    many.removeAllByRoomId(10);
    EXPECT_EQ(pairsOf(many), (Pairs { { 1, 11 }, { 3, 12 } }));
    many.removeAllByUserId(1);
    EXPECT_EQ(pairsOf(many), (Pairs { { 3, 12 } }));
}

TEST(UserToRoomRelationSetTest, RoomIdToUserIdsMapAndSelectByRoomId)
{
    const UserToRoomRelationSet set(
        QList<UserToRoomRelation> { relation(1, 10), relation(2, 10), relation(1, 11) });
    // The map has one key for each room in the set, so an empty set gives an empty map.
    const QMap<qint64, FlatSet<qint64>> map = set.roomIdToUserIdsMap();
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.value(10), (FlatSet<qint64> { 1, 2 }));
    EXPECT_EQ(map.value(11), (FlatSet<qint64> { 1 }));
    EXPECT_TRUE(UserToRoomRelationSet().roomIdToUserIdsMap().isEmpty());

    test_support::LogCapture log;
    EXPECT_EQ(pairsOf(set.selectByRoomId(10)), (Pairs { { 1, 10 }, { 2, 10 } }));
    // A room without relations gives an empty set and is not worth a log message.
    EXPECT_TRUE(set.selectByRoomId(12).isEmpty());
    EXPECT_EQ(log.texts().size(), 0);
}

TEST(UserToRoomRelationSetTest, EqualityAndLogForm)
{
    EXPECT_EQ(UserToRoomRelationSet(QList<UserToRoomRelation> { relation(1, 2) }),
        UserToRoomRelationSet(QList<UserToRoomRelation> { relation(1, 2) }));
    // The sets hold the same pair and differ in the pinned flag, so set equality looks at the
    // properties too.
    EXPECT_NE(UserToRoomRelationSet(QList<UserToRoomRelation> { relation(1, 2) }),
        UserToRoomRelationSet(QList<UserToRoomRelation> { relation(1, 2, true) }));
    EXPECT_NE(UserToRoomRelationSet(QList<UserToRoomRelation> { relation(1, 2) }),
        UserToRoomRelationSet());

    EXPECT_EQ(
        UserToRoomRelationSet().toString(), QStringLiteral("QString UserToRoomRelationSet[]"));
    const UserToRoomRelationSet one(QList<UserToRoomRelation> { relation(3, 4) });
    // An entry is printed as user id, room id and properties, separated by colons.
    EXPECT_EQ(one.toString(),
        QStringLiteral("QString UserToRoomRelationSet[3:4:")
            + UserToRoomRelationProperties().toString() + QLatin1Char(']'));
    // The pair 3 and 4 is passed first but printed second, because the log text follows the sort
    // order.
    const UserToRoomRelationSet two(QList<UserToRoomRelation> { relation(3, 4), relation(1, 5) });
    EXPECT_TRUE(two.toString().startsWith(QStringLiteral("QString UserToRoomRelationSet[1:5:")));
    EXPECT_TRUE(two.toString().contains(QStringLiteral("], 3:4:")));
}

// googletest builds a new fixture object for each test, so changes to the bundle in one test do
// not reach the next.
class UserToRoomRelationBundleTest : public testing::Test
{
protected:
    // Users 1 and 2 share rooms 10 and 20. User 3 and room 30 occur in one relation alone, so
    // removing it empties both lookups at once.
    UserToRoomRelationBundle m_bundle { UserToRoomRelationSet(QList<UserToRoomRelation> {
        relation(1, 10), relation(2, 10), relation(1, 20), relation(2, 20), relation(3, 30) }) };
};

TEST_F(UserToRoomRelationBundleTest, SelectsByUserAndRoom)
{
    EXPECT_EQ(m_bundle.all().size(), 5);
    EXPECT_EQ(pairsOf(m_bundle.selectByUserId(1)), (Pairs { { 1, 10 }, { 1, 20 } }));
    EXPECT_EQ(pairsOf(m_bundle.selectByRoomId(10)), (Pairs { { 1, 10 }, { 2, 10 } }));
    EXPECT_TRUE(m_bundle.selectByUserId(9).isEmpty());
    EXPECT_TRUE(m_bundle.selectByRoomId(9).isEmpty());
    // The result is sorted by user and then room; neither the order of the request nor a grouping
    // by room shows in it.
    EXPECT_EQ(pairsOf(m_bundle.selectByRoomIds(FlatSet<qint64> { 20, 10 })),
        (Pairs { { 1, 10 }, { 1, 20 }, { 2, 10 }, { 2, 20 } }));
    EXPECT_TRUE(m_bundle.selectByRoomIds(FlatSet<qint64> { 40, 50 }).isEmpty());
    EXPECT_EQ(
        m_bundle.toString(), QStringLiteral("QString UserToRoomRelationBundle[m_all.size()=5]"));
}

TEST_F(UserToRoomRelationBundleTest, InsertReplacesEverywhere)
{
    // Replaces an existing pair, so the size stays 5. The new flag must be visible in the full set
    // and in both selections, since an old copy in one of them would give contradictory answers.
    m_bundle.insert(relation(1, 10, true));
    EXPECT_EQ(m_bundle.all().size(), 5);
    EXPECT_TRUE(m_bundle.all().findByUserIdAndRoomId(1, 10).properties().isPinned());
    EXPECT_TRUE(m_bundle.selectByUserId(1).findByUserIdAndRoomId(1, 10).properties().isPinned());
    EXPECT_TRUE(m_bundle.selectByRoomId(10).findByUserIdAndRoomId(1, 10).properties().isPinned());

    // Neither user 4 nor room 40 is known yet, so the insert has to open a new entry in both
    // lookups.
    m_bundle.insert(relation(4, 40));
    EXPECT_EQ(m_bundle.all().size(), 6);
    EXPECT_EQ(pairsOf(m_bundle.selectByUserId(4)), (Pairs { { 4, 40 } }));
    EXPECT_EQ(pairsOf(m_bundle.selectByRoomId(40)), (Pairs { { 4, 40 } }));

    test_support::LogCapture log;
    m_bundle.assertConsistency();
    EXPECT_EQ(log.texts().size(), 0);
}

TEST_F(UserToRoomRelationBundleTest, RemoveDropsEmptyKeys)
{
    m_bundle.removeByUserIdAndRoomId(3, 30);
    EXPECT_EQ(m_bundle.all().size(), 4);
    EXPECT_TRUE(m_bundle.selectByUserId(3).isEmpty());
    EXPECT_TRUE(m_bundle.selectByRoomId(30).isEmpty());
    // The rebuilt indexes hold no key for user 3 or room 30 either, so they match.
    test_support::LogCapture log;
    m_bundle.assertConsistency();
    EXPECT_EQ(log.texts().size(), 0);

    // Two removals without a match: a pair that is already gone, and a known user with an unknown
    // room. The second must not touch the other relations of user 1.
    m_bundle.removeByUserIdAndRoomId(3, 30);
    m_bundle.removeByUserIdAndRoomId(1, 99);
    EXPECT_EQ(m_bundle.all().size(), 4);
    EXPECT_EQ(pairsOf(m_bundle.selectByUserId(1)), (Pairs { { 1, 10 }, { 1, 20 } }));
    m_bundle.assertConsistency();
    EXPECT_EQ(log.texts().size(), 0);

    // Clearing must empty the two lookups along with the full set.
    m_bundle.clear();
    EXPECT_TRUE(m_bundle.all().isEmpty());
    EXPECT_TRUE(m_bundle.selectByUserId(1).isEmpty());
    EXPECT_TRUE(m_bundle.selectByRoomId(10).isEmpty());
}
